// The Tumbla level frame: the GamePlay scene playing Level 1 while a 300-dot body falls and
// lands, against a bare Bullet step of the same world (the runtime's and the game's overhead,
// as a ratio, overall and frame by frame at the median and the 95th percentile, and the physics
// step alone against it), the frame in which a finished 300-dot stroke becomes a body, and the
// frames of a stroke flicked across Level 6's walls and ice, where the solid pen meets something
// every frame.

#include "GamePlayBenchScene.h"

#include "app/GameSetup.h"
#include "app/RunOptions.h"
#include "game/tumbla/flow/GameManager.h"

#include "engine/core/Clock.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/input/InputSystem.h"
#include "engine/physics2d/PhysicsWorld2D.h"
#include "engine/physics3d/PhysicsWorld3D.h"
#include "engine/physics3d/Rigidbody.h"
#include "engine/prefs/MemoryPrefsStore.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/scenes/SceneManager.h"
#include "engine/services/Log.h"

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

using namespace engine;

namespace {

constexpr int kDots = 300;
// One physics step per frame, so a frame and a bare step cover the same simulated time.
constexpr double kFrame = 0.02;
// Iterations before the body is put back at the top. Each iteration steps the world twice (the
// frame's step and the bare one), so this is 1.8 s: about 1.2 s of fall, then the landing on the
// ground with its contacts. The level's grump is taken away first, so nothing ends the level
// and it goes on for as long as the benchmark runs.
constexpr int kCycleIterations = 45;

// The GamePlay scene on a manual clock, playing Level 1 without its grump, with a 300-dot
// stroke laid by the game manager (a serpentine of rows high above the ground, dots 0.2 apart).
struct LevelScene : GamePlayBenchScene
{
    explicit LevelScene(int level = 1) : GamePlayBenchScene(level, kFrame)
    {
        if (GameObject* enemy = Runtime::Current().FindGameObject("Enemy"))
            enemy->SetActive(false);
    }

    void DrawNothing() { Runtime::Current().GetOrAddSystem<RenderSystem>().SetDrawOnDemand(true); }

    void LayStroke()
    {
        // Rows of 30 dots, 0.4 apart, turning at the ends.
        const float top = 6.0f;
        for (int i = 0; i <= kDots; ++i) {
            const int row = i / 30;
            const int along = row % 2 == 0 ? i % 30 : 29 - i % 30;
            Game().OnAddPosition(
                {-2.9f + 0.2f * static_cast<float>(along), top - 0.4f * static_cast<float>(row), 0.0f});
        }
    }

    void Release()
    {
        Game().OnDrawComplete();
        Frames(1);
        // Only the frame is measured here: no end-check timer, no rest test.
        Game().StopAllCoroutines();
        Game().SetCheckVelocity(2);
    }

    // The body falling, drawn by the software painter or not at all; false (the benchmark
    // skipped) when the scene did not load.
    bool Start(benchmark::State& state, bool drawn)
    {
        if (!Ready()) {
            state.SkipWithError("the GamePlay scene did not load its game manager");
            return false;
        }
        if (!drawn)
            DrawNothing();
        LayStroke();
        Release();
        return true;
    }

    Rigidbody* Body() { return Game().startCircle->gameObject().GetComponent<Rigidbody>(); }

    // The finger at a world point, as the window would report it.
    void Finger(InputEvent::Kind kind, Vector2 world)
    {
        const Camera* camera = Camera::main();
        const Vector3 screen = camera ? camera->WorldToScreenPoint({world.x, world.y, 0.0f}) : Vector3{};
        runtime->input().Push({kind, {screen.x, screen.y}});
    }

    void PutBodyBack(const Vector3& start, const Quaternion& rotation)
    {
        Rigidbody* body = Body();
        body->SetPosition(start);
        body->SetRotation(rotation);
        body->SetVelocity(Vector3::zero());
        body->SetAngularVelocity(Vector3::zero());
        body->WakeUp();
    }
};

// Plays the fall: per iteration `measured` runs once and Bullet alone steps the same bodies once
// more (the baseline), both timed; the body is put back at the top every kCycleIterations.
// Reports the per-iteration seconds of both to `sample`.
template <typename Measured, typename Sample>
bool PlayFall(benchmark::State& state, bool drawn, Measured&& measured, Sample&& sample)
{
    LevelScene scene;
    if (!scene.Start(state, drawn))
        return false;
    const Vector3 start = scene.Body()->position();
    const Quaternion rotation = scene.Body()->rotation();
    btDiscreteDynamicsWorld& bullet = PhysicsWorld3D::Get().engine();
    int cycle = 0;
    using Clock = std::chrono::steady_clock;
    for (auto _ : state) {
        if (++cycle == kCycleIterations) {
            state.PauseTiming();
            scene.PutBodyBack(start, rotation);
            cycle = 0;
            state.ResumeTiming();
        }
        const auto t0 = Clock::now();
        measured(scene);
        const auto t1 = Clock::now();
        bullet.stepSimulation(static_cast<btScalar>(kFrame), 0);
        const auto t2 = Clock::now();
        sample(std::chrono::duration<double>(t1 - t0).count(), std::chrono::duration<double>(t2 - t1).count());
    }
    return true;
}

double Percentile(std::vector<double>& values, double q)
{
    const auto k = static_cast<size_t>(q * static_cast<double>(values.size() - 1));
    std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(k), values.end());
    return values[k];
}

// `measured` divided by the bare Bullet step that follows it, iteration by iteration: the
// median and the 95th percentile of those ratios, and the median times of both.
template <typename Measured> void ReportRatios(benchmark::State& state, Measured&& measured)
{
    std::vector<double> ratios, times, bares;
    const bool played = PlayFall(state, false, measured, [&](double time, double bare) {
        if (bare > 0.0) {
            ratios.push_back(time / bare);
            times.push_back(time);
            bares.push_back(bare);
        }
    });
    if (!played || ratios.empty())
        return;
    state.counters["p50"] = Percentile(ratios, 0.50);
    state.counters["p95"] = Percentile(ratios, 0.95);
    state.counters["p50_us"] = Percentile(times, 0.50) * 1e6;
    state.counters["bare_p50_us"] = Percentile(bares, 0.50) * 1e6;
}

// Arg 1: the frame as the window plays it, drawn at full size by the software painter; arg 0:
// the headless frame, which draws nothing, leaving the game, the runtime and the physics.
void BM_LevelFrameWhile300DotsFall(benchmark::State& state)
{
    double frameSeconds = 0.0;
    double bulletSeconds = 0.0;
    PlayFall(
        state, state.range(0) == 1, [](LevelScene& scene) { scene.Frames(1); },
        [&](double frame, double bare) {
            frameSeconds += frame;
            bulletSeconds += bare;
        });
    state.counters["frame_us"] = benchmark::Counter(frameSeconds * 1e6, benchmark::Counter::kAvgIterations);
    state.counters["bullet_us"] = benchmark::Counter(bulletSeconds * 1e6, benchmark::Counter::kAvgIterations);
    state.counters["frame_per_bullet"] = bulletSeconds > 0.0 ? frameSeconds / bulletSeconds : 0.0;
}
BENCHMARK(BM_LevelFrameWhile300DotsFall)->ArgName("drawn")->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

// The headless frame against the bare Bullet step, frame by frame.
void BM_HeadlessFrameRatioWhile300DotsFall(benchmark::State& state)
{
    ReportRatios(state, [](LevelScene& scene) { scene.Frames(1); });
}
BENCHMARK(BM_HeadlessFrameRatioWhile300DotsFall)->Unit(benchmark::kMicrosecond);

// The headless frame without its step: the clock stands still, so no fixed step runs and what is
// left is the runtime's, the interface's and the scripts' share of every frame above.
void BM_HeadlessFrameWithoutAStep(benchmark::State& state)
{
    LevelScene scene;
    if (!scene.Start(state, false))
        return;
    for (auto _ : state)
        scene.runtime->Frame();
}
BENCHMARK(BM_HeadlessFrameWithoutAStep)->Unit(benchmark::kNanosecond);

// The physics part of the frame alone: both worlds' steps as the runtime runs them, against the
// bare Bullet step, step by step (the adapters' glue).
void BM_PhysicsStepRatioWhile300DotsFall(benchmark::State& state)
{
    ReportRatios(state, [](LevelScene&) {
        PhysicsWorld3D::Get().Simulate(static_cast<float>(kFrame));
        PhysicsWorld2D::Get().Simulate(static_cast<float>(kFrame));
    });
}
BENCHMARK(BM_PhysicsStepRatioWhile300DotsFall)->Unit(benchmark::kMicrosecond);

// The release frame: the game manager's draw-complete handler (rigid body, DotView, friction)
// and the frame whose physics step builds the 300-capsule compound. Args as above.
void BM_StrokeBecomesA300DotBody(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto scene = std::make_unique<LevelScene>();
        if (state.range(0) == 0)
            scene->DrawNothing();
        scene->LayStroke();
        state.ResumeTiming();
        scene->Game().OnDrawComplete();
        scene->Frames(1);
        state.PauseTiming();
        scene.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StrokeBecomesA300DotBody)->ArgName("drawn")->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond)->Iterations(20);

// A flick every frame: the finger jumps between the far corners of Level 6 (7 world units each
// way), so the solid pen is swept across the shelf, the ramp and the divider and slides along
// whichever it meets, while the game manager lays the dots of its track. Each iteration is one
// stroke of kFlickFrames frames in a fresh scene; flick_frame_us is the mean frame.
void BM_FlickedStrokeAcrossLevel6(benchmark::State& state)
{
    constexpr int kFlickFrames = 60;
    const Vector2 corners[] = {{-3.5f, 3.0f}, {3.5f, -3.5f}, {3.5f, 3.0f}, {-3.5f, -3.5f}};
    double seconds = 0.0;
    double dots = 0.0;
    using Clock = std::chrono::steady_clock;
    for (auto _ : state) {
        state.PauseTiming();
        auto scene = std::make_unique<LevelScene>(6);
        scene->DrawNothing();
        scene->Finger(InputEvent::Kind::PointerDown, {0.0f, 5.5f});
        scene->Frames(1);
        state.ResumeTiming();
        const auto t0 = Clock::now();
        for (int i = 0; i < kFlickFrames; ++i) {
            scene->Finger(InputEvent::Kind::PointerMove, corners[i % 4]);
            scene->Frames(1);
        }
        seconds += std::chrono::duration<double>(Clock::now() - t0).count();
        state.PauseTiming();
        dots += scene->Game().startCircle ? scene->Game().startCircle->childCount() + 1 : 0;
        scene.reset();
        state.ResumeTiming();
    }
    state.counters["flick_frame_us"] =
        benchmark::Counter(seconds * 1e6 / kFlickFrames, benchmark::Counter::kAvgIterations);
    state.counters["dots"] = benchmark::Counter(dots, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_FlickedStrokeAcrossLevel6)->Unit(benchmark::kMicrosecond)->Iterations(20);

} // namespace
