// The frame that changes level: in Tumbla the "GamePlay" scene loaded again over itself (the old
// scene destroyed, the scene file and the level's template built, everything woken and started,
// the old objects freed), in Hivora the next level's template swapped in under the scene's level
// holder. Each is timed as the one frame the player sees stall; a headless run draws nothing.
// Args: the Tumbla level, whether the caches are cold, and whether the load was got ready ahead
// as the result screen does (the scene built and the level and pools copied over the frames
// before); or the Hivora level index (from 0).

#include "app/GameSetup.h"
#include "app/RunOptions.h"
#include "game/hivora/flow/GameManager.h"
#include "game/tumbla/flow/GameManager.h"

#include "engine/content/Resources.h"
#include "engine/core/Clock.h"
#include "engine/core/Runtime.h"
#include "engine/prefs/MemoryPrefsStore.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/RenderSystem.h"
#include "engine/scenes/SceneManager.h"
#include "engine/services/Log.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

using namespace engine;

namespace {

constexpr double kFrame = 1.0 / 60.0;
// Frames run after each timed one, so the next load starts from a settled scene, the old one's
// objects all freed (a level plays for hundreds of frames).
constexpr int kSettleFrames = 12;

// A quiet runtime on a manual clock with the game registered and a store in memory, drawing only
// on demand as a headless run does.
struct QuietGame
{
    ManualClock* clock = new ManualClock();
    std::unique_ptr<Runtime> runtime = std::make_unique<Runtime>(std::unique_ptr<Clock>(clock));

    QuietGame()
    {
        Debug::SetConsoleEnabled(false);
        app::RegisterGame({});
        PlayerPrefs::SetStore(std::make_shared<MemoryPrefsStore>());
        runtime->GetOrAddSystem<RenderSystem>().SetDrawOnDemand(true);
    }
    ~QuietGame()
    {
        runtime.reset();
        Debug::SetConsoleEnabled(true);
    }

    void Frames(int n)
    {
        for (int i = 0; i < n; ++i) {
            clock->Advance(kFrame);
            runtime->Frame();
        }
    }
};

// Walks a buffer bigger than the caches, so the timed frame starts as a load after ten seconds
// of play does: with nothing of the scene's data or code cached.
void EvictCaches()
{
    static std::vector<char> junk(64 << 20, 1);
    long sum = 0;
    for (size_t i = 0; i < junk.size(); i += 64) {
        junk[i] = static_cast<char>(junk[i] + 1);
        sum += junk[i];
    }
    benchmark::DoNotOptimize(sum);
}

void BM_TumblaReloadFrame(benchmark::State& state)
{
    QuietGame game;
    const int level = static_cast<int>(state.range(0));
    PlayerPrefs::SetInt("WM_PLAY_LEVEL", level);
    PlayerPrefs::SetInt("WM_LEVEL", level);
    SceneManager::LoadScene("GamePlay");
    game.Frames(kSettleFrames);
    if (!Resources::TemplateExists("Level/Level " + std::to_string(level))) {
        state.SkipWithError("no such level template");
        return;
    }
    const bool cold = state.range(1) == 1;
    const bool ahead = state.range(2) == 1;
    for (auto _ : state) {
        state.PauseTiming();
        if (ahead) {
            Tumbla::GameManager::PrepareNextLevel();
            game.Frames(kSettleFrames);
        }
        if (cold)
            EvictCaches();
        state.ResumeTiming();
        SceneManager::LoadScene("GamePlay");
        game.Frames(1);
        state.PauseTiming();
        game.Frames(kSettleFrames);
        state.ResumeTiming();
    }
    state.SetLabel("Level " + std::to_string(level) + (cold ? ", caches cold" : ", caches warm") +
                   (ahead ? ", got ready ahead" : ""));
}
BENCHMARK(BM_TumblaReloadFrame)->ArgsProduct({{7, 40, 90}, {0, 1}, {0, 1}})->Unit(benchmark::kMicrosecond);

void BM_HivoraNextLevelFrame(benchmark::State& state)
{
    QuietGame game;
    SceneManager::LoadScene("Hivora");
    game.Frames(kSettleFrames);
    Hivora::GameManager* manager = Hivora::GameManager::Instance.Get();
    if (!manager) {
        state.SkipWithError("the Hivora scene has no game manager");
        return;
    }
    const int index = static_cast<int>(state.range(0));
    for (auto _ : state) {
        manager->Play(index, false);
        game.Frames(1);
        state.PauseTiming();
        game.Frames(kSettleFrames);
        state.ResumeTiming();
    }
    state.SetLabel("level index " + std::to_string(index));
}
BENCHMARK(BM_HivoraNextLevelFrame)->Arg(2)->Arg(11)->Unit(benchmark::kMicrosecond);

} // namespace
