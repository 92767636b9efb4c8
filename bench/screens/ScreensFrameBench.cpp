// The cost of the Tumbla interface: one drawn "GamePlay" frame with the home view up (level
// banner, coins, six buttons), against the same frame with the interface's canvas switched off.
// The ratio of the two is the interface's share of a frame.

#include "app/GameSetup.h"
#include "app/RunOptions.h"

#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/prefs/MemoryPrefsStore.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/scenes/SceneManager.h"
#include "engine/services/Log.h"

#include <benchmark/benchmark.h>

#include <memory>

using namespace engine;

namespace {

constexpr double kFrame = 1.0 / 60.0;

void BM_GamePlayFrame(benchmark::State& state)
{
    Debug::SetConsoleEnabled(false);
    auto* clock = new ManualClock();
    auto runtime = std::make_unique<Runtime>(std::unique_ptr<Clock>(clock));
    app::RegisterGame({});
    PlayerPrefs::SetStore(std::make_shared<MemoryPrefsStore>());
    PlayerPrefs::SetInt("WM_PLAY_LEVEL", 1);
    PlayerPrefs::SetInt("WM_LEVEL", 5); // every home button shown, the mode button too
    SceneManager::LoadScene("GamePlay");
    for (int i = 0; i < 3; ++i) {
        clock->Advance(kFrame);
        runtime->Frame();
    }
    GameObject* ui = runtime->FindGameObject("UI");
    if (!ui) {
        state.SkipWithError("the GamePlay scene has no UI canvas");
        return;
    }
    const bool withInterface = state.range(0) == 1;
    ui->SetActive(withInterface);
    for (auto _ : state) {
        clock->Advance(kFrame);
        runtime->Frame();
    }
    state.SetLabel(withInterface ? "home view up" : "no interface");
    runtime.reset();
    Debug::SetConsoleEnabled(true);
}

} // namespace

BENCHMARK(BM_GamePlayFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
