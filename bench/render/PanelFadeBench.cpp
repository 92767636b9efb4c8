// A popup's pop-in drawn on the CPU: two large translucent-edged panels, scaled and faded a
// little more every frame, over a full-screen shade, against the memcpy of one frame timed in
// the same loop. Every pixel of the panels goes through the textured span path, tinted.

#include "FrameCopy.h"

#include "engine/render/CpuPainter.h"
#include "engine/render/Texture.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

using namespace engine;

namespace {

// A panel picture: opaque inside, a soft four-texel edge, a vertical gradient.
std::shared_ptr<Texture> Panel(int width, int height)
{
    std::vector<uint8_t> rgba(static_cast<size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            uint8_t* texel = &rgba[(static_cast<size_t>(y) * width + x) * 4];
            const int edge = std::min(std::min(x, width - 1 - x), std::min(y, height - 1 - y));
            texel[0] = static_cast<uint8_t>(240 - y * 60 / height);
            texel[1] = static_cast<uint8_t>(200 - y * 40 / height);
            texel[2] = 120;
            texel[3] = static_cast<uint8_t>(edge >= 4 ? 255 : edge * 60);
        }
    return std::make_shared<Texture>(width, height, std::move(rgba));
}

void BM_FadingPanels(benchmark::State& state)
{
    CpuPainter painter(720, 1280);
    const auto board = Panel(620, 900), ribbon = Panel(560, 220);
    bench_render::FrameCopy copy;
    double drawing = 0.0;
    int frame = 0;
    for (auto _ : state) {
        // The pop-in: from 0.8 to 1 of the size and from clear to opaque over 20 frames.
        const float t = static_cast<float>(frame++ % 20 + 1) / 20.0f, scale = 0.8f + 0.2f * t;
        const auto t0 = bench_render::Clock::now();
        painter.Clear({0.98f, 0.96f, 0.90f, 1.0f});
        painter.FillConvex(std::vector<Vector2>{{0, 0}, {720, 0}, {720, 1280}, {0, 1280}}, {0, 0, 0, 0.6f});
        const Color fade{1, 1, 1, t};
        const float bw = 620 * scale, bh = 900 * scale, rw = 560 * scale, rh = 220 * scale;
        painter.DrawImage(*board, {360 - bw / 2, 620 - bh / 2, bw, bh}, {0, 0, 1, 1}, fade);
        painter.DrawImage(*ribbon, {360 - rw / 2, 1000 - rh / 2, rw, rh}, {0, 0, 1, 1}, fade);
        painter.Finish();
        drawing += std::chrono::duration<double>(bench_render::Clock::now() - t0).count();
        copy.Run();
    }
    bench_render::Report(state, "draw", drawing, copy);
}
BENCHMARK(BM_FadingPanels)->Unit(benchmark::kMicrosecond);

} // namespace
