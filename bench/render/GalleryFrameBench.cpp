#include "Gallery.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

// One whole frame of the gallery with 300 extra sprites and 50 labels, drawn by the CPU
// painter at 720 × 1280 (the picture every run draws, window or headless).
void BM_GalleryFrame(benchmark::State& state)
{
    testing_support::HeadlessApp app;
    auto g = gallery::Load(app);
    gallery::AddCrowd(g, 300, 50);
    app.RunFrames(1); // prepares pictures and rasterises labels once
    for (auto _ : state)
        app.RunFrames(1);
}
BENCHMARK(BM_GalleryFrame)->Unit(benchmark::kMillisecond);

// The same frame with every label changing text each frame (worst case for the text cache).
void BM_GalleryFrameChangingTexts(benchmark::State& state)
{
    testing_support::HeadlessApp app;
    auto g = gallery::Load(app);
    gallery::AddCrowd(g, 300, 50);
    int n = 0;
    for (auto _ : state) {
        g.title->text = "关卡 " + std::to_string(++n);
        app.RunFrames(1);
    }
}
BENCHMARK(BM_GalleryFrameChangingTexts)->Unit(benchmark::kMillisecond);

} // namespace
