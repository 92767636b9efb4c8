// The Hivora swarm frame: the Hivora scene playing Level-8 (three hives, 24 bees) once every
// bee is out, against a bare Box2D step of the same world (the runtime's and the game's
// overhead, as a ratio), and the headless speed as a multiple of real time.

#include "app/GameSetup.h"
#include "app/RunOptions.h"
#include "game/hivora/actors/LevelController.h"
#include "game/hivora/flow/GameManager.h"
#include "game/hivora/screens/UINavigation.h"

#include "engine/core/Clock.h"
#include "engine/core/Runtime.h"
#include "engine/physics2d/PhysicsWorld2D.h"
#include "engine/prefs/MemoryPrefsStore.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/RenderSystem.h"
#include "engine/scenes/SceneManager.h"
#include "engine/services/Log.h"

#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <chrono>
#include <memory>

using namespace engine;

namespace {

// One physics step per frame, so a frame and a bare step cover the same simulated time.
constexpr double kFrame = 0.02;

struct SwarmScene
{
    ManualClock* clock = new ManualClock();
    std::unique_ptr<Runtime> runtime = std::make_unique<Runtime>(std::unique_ptr<Clock>(clock));

    SwarmScene()
    {
        Debug::SetConsoleEnabled(false);
        app::RegisterGame({});
        PlayerPrefs::SetStore(std::make_shared<MemoryPrefsStore>());
        PlayerPrefs::SetInt("pass_level", 7);
        SceneManager::LoadScene("Hivora");
        Frames(3);
    }
    ~SwarmScene() { Debug::SetConsoleEnabled(true); }

    void Frames(int n)
    {
        for (int i = 0; i < n; ++i) {
            clock->Advance(kFrame);
            runtime->Frame();
        }
    }

    // Opens the hives without a wall and waits until all 24 bees fly. The level is kept on
    // screen: with the navigation out of play no result panel or replay ends it.
    bool ReleaseSwarm()
    {
        Hivora::GameManager* game = Hivora::GameManager::Instance.Get();
        LevelController* level = game ? game->CurrentLevelController() : nullptr;
        if (!level)
            return false;
        if (UINavigation* nav = UINavigation::Instance.Get())
            nav->IsInHome = false;
        level->SpawnBee();
        level->FreezePlayer();
        Frames(200);
        return game->beeSpawn.size() == 24;
    }
};

// Arg 1: drawn by the software painter as the window shows it; arg 0: headless, drawing nothing.
void BM_SwarmFrameWith24Bees(benchmark::State& state)
{
    SwarmScene scene;
    if (state.range(0) == 0)
        Runtime::Current().GetOrAddSystem<RenderSystem>().SetDrawOnDemand(true);
    if (!scene.ReleaseSwarm()) {
        state.SkipWithError("Level-8 did not release 24 bees");
        return;
    }
    b2World& box2d = PhysicsWorld2D::Get().engine();
    double frameSeconds = 0.0;
    double box2dSeconds = 0.0;
    using Clock = std::chrono::steady_clock;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        scene.Frames(1);
        const auto t1 = Clock::now();
        // The same bodies stepped once more by Box2D alone: the baseline of the ratio.
        box2d.Step(static_cast<float>(kFrame), 8, 3);
        const auto t2 = Clock::now();
        frameSeconds += std::chrono::duration<double>(t1 - t0).count();
        box2dSeconds += std::chrono::duration<double>(t2 - t1).count();
    }
    state.counters["frame_us"] = benchmark::Counter(frameSeconds * 1e6, benchmark::Counter::kAvgIterations);
    state.counters["box2d_us"] = benchmark::Counter(box2dSeconds * 1e6, benchmark::Counter::kAvgIterations);
    state.counters["frame_per_box2d"] = box2dSeconds > 0.0 ? frameSeconds / box2dSeconds : 0.0;
    const double frames = static_cast<double>(state.iterations());
    state.counters["x_realtime"] = frameSeconds > 0.0 ? frames * kFrame / frameSeconds : 0.0;
}
BENCHMARK(BM_SwarmFrameWith24Bees)->ArgName("drawn")->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

} // namespace
