#include "Gallery.h"

#include "engine/core/Clock.h"
#include "engine/core/Runtime.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// One whole frame of the gallery with 300 extra sprites and 50 labels, drawn by the CPU
// painter at 720 × 1280 (the picture every run draws, window or headless).
void BM_GalleryFrame(benchmark::State& state)
{
    auto* clock = new engine::ManualClock();
    engine::Runtime runtime{std::unique_ptr<engine::Clock>(clock)};
    auto g = gallery::Build();
    gallery::AddCrowd(g, 300, 50);
    clock->Advance(1.0 / 60.0);
    runtime.Frame(); // uploads pictures and rasterises labels once
    for (auto _ : state) {
        clock->Advance(1.0 / 60.0);
        runtime.Frame();
    }
}
BENCHMARK(BM_GalleryFrame)->Unit(benchmark::kMillisecond);

// The same frame with every label changing text each frame (worst case for the text cache).
void BM_GalleryFrameChangingTexts(benchmark::State& state)
{
    auto* clock = new engine::ManualClock();
    engine::Runtime runtime{std::unique_ptr<engine::Clock>(clock)};
    auto g = gallery::Build();
    gallery::AddCrowd(g, 300, 50);
    int n = 0;
    for (auto _ : state) {
        g.title->text = "关卡 " + std::to_string(++n);
        clock->Advance(1.0 / 60.0);
        runtime.Frame();
    }
}
BENCHMARK(BM_GalleryFrameChangingTexts)->Unit(benchmark::kMillisecond);

} // namespace
