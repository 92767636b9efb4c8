#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/tween/DOTween.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/TweenSystem.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

using namespace engine;

namespace {

constexpr int kTweens = 10000;
constexpr double kFrame = 1.0 / 60.0;

// Long enough that nothing completes while the benchmark runs.
constexpr float kDuration = 1.0e6f;

// One update of the tween system over 10,000 running float tweens (getter/setter on plain floats).
void BM_UpdateFloatTweens(benchmark::State& state)
{
    auto* clock = new ManualClock();
    Runtime runtime{std::unique_ptr<Clock>(clock)};
    std::vector<float> values(kTweens, 0.0f);
    for (int i = 0; i < kTweens; ++i) {
        float* v = &values[static_cast<size_t>(i)];
        DOTween::To<float>([v] { return *v; }, [v](float x) { *v = x; }, 1.0f, kDuration).SetEase(Ease::OutQuad);
    }
    runtime.Frame();
    Time::deltaTime = static_cast<float>(kFrame);
    auto& system = TweenSystem::Current();
    for (auto _ : state) {
        clock->Advance(kFrame);
        system.OnUpdate();
        benchmark::DoNotOptimize(values.data());
    }
    state.SetItemsProcessed(state.iterations() * kTweens);
}
BENCHMARK(BM_UpdateFloatTweens)->Unit(benchmark::kMicrosecond);

// A whole frame with 10,000 transform moves running: the tween update plus the transform writes.
void BM_FrameWithTransformTweens(benchmark::State& state)
{
    auto* clock = new ManualClock();
    Runtime runtime{std::unique_ptr<Clock>(clock)};
    for (int i = 0; i < kTweens; ++i) {
        Transform& t = GameObject::Create("Mover").transform();
        DOMove(t, {10.0f, 5.0f, 0.0f}, kDuration).SetEase(Ease::InOutSine);
    }
    for (auto _ : state) {
        clock->Advance(kFrame);
        runtime.Frame();
    }
    state.SetItemsProcessed(state.iterations() * kTweens);
}
BENCHMARK(BM_FrameWithTransformTweens)->Unit(benchmark::kMicrosecond);

} // namespace
