/*
 * Sets up a playable game world for the benchmarks that derive from it and steps it by hand. The
 * constructor stores the chosen level before it loads the scene, then runs three frames; callers
 * should check Ready() before Game(), which dereferences the instance directly.
 */
#pragma once

#include "app/GameSetup.h"
#include "game/tumbla/flow/GameManager.h"

#include "engine/core/Clock.h"
#include "engine/core/Runtime.h"
#include "engine/prefs/MemoryPrefsStore.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/scenes/SceneManager.h"
#include "engine/services/Log.h"

#include <memory>

// The GamePlay scene on a manual clock, quiet, playing the level template `level` from a store in
// memory; each frame is one physics step of `frameSeconds`.
struct GamePlayBenchScene
{
    // The runtime owns the clock; this raw pointer only drives it. It must stay declared above
    // `runtime`, whose initialiser reads it.
    engine::ManualClock* clock = new engine::ManualClock();
    std::unique_ptr<engine::Runtime> runtime = std::make_unique<engine::Runtime>(std::unique_ptr<engine::Clock>(clock));
    double frameSeconds;

    GamePlayBenchScene(int level, double frame) : frameSeconds(frame)
    {
        engine::Debug::SetConsoleEnabled(false);
        app::RegisterGame({});
        engine::PlayerPrefs::SetStore(std::make_shared<engine::MemoryPrefsStore>());
        // Written after SetStore, so the level goes to the memory store.
        engine::PlayerPrefs::SetInt("WM_PLAY_LEVEL", level);
        engine::SceneManager::LoadScene("GamePlay");
        Frames(3);
    }
    ~GamePlayBenchScene() { engine::Debug::SetConsoleEnabled(true); }

    void Frames(int n)
    {
        for (int i = 0; i < n; ++i) {
            clock->Advance(frameSeconds);
            runtime->Frame();
        }
    }

    bool Ready() const { return Tumbla::GameManager::Instance.Get() != nullptr; }
    Tumbla::GameManager& Game() { return *Tumbla::GameManager::Instance.Get(); }
};
