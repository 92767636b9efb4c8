// The window frame with a 300-dot body: drawing it on the CPU, and presenting a picture in a
// window, each against the memcpy of one frame timed in the same loop (the memory floor of any
// frame).

#include "FrameCopy.h"
#include "Gallery.h"

#include "engine/core/GameObject.h"
#include "engine/render/CpuPainter.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/window/SdlPainter.h"
#include "engine/window/SurfacePresenter.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <chrono>

using namespace engine;

namespace {

using bench_render::Clock;
using bench_render::FrameCopy;
using bench_render::Report;
constexpr int kDots = 300;

// A body of 300 beads (spheres 0.34 across, as the game's dots) in serpentine rows.
GameObject& AddBody()
{
    GameObject& body = GameObject::Create("Body");
    auto ink = Material::Create("Ink", {0.16f, 0.45f, 0.95f, 1.0f});
    for (int i = 0; i < kDots; ++i) {
        const int row = i / 30, along = row % 2 == 0 ? i % 30 : 29 - i % 30;
        GameObject& bead = GameObject::Create("Bead", &body.transform());
        bead.transform().SetLocalPosition(
            {-2.9f + 0.2f * static_cast<float>(along), 3.0f - 0.4f * static_cast<float>(row), 0.0f});
        bead.transform().SetLocalScale({0.34f, 0.34f, 0.34f});
        bead.AddComponent<MeshFilter>().primitive = PrimitiveType::Sphere;
        auto& renderer = bead.AddComponent<MeshRenderer>();
        renderer.SetMaterial(ink);
        renderer.sortingOrder = 10;
    }
    return body;
}

// The gallery scene (sprites, text, lines, the canvas) with the falling body: every bead moves
// every frame, as in play, so nothing drawn can be kept from the frame before.
void BM_DrawFrameWith300Dots(benchmark::State& state)
{
    testing_support::HeadlessApp app;
    gallery::Load(app);
    GameObject& body = AddBody();
    app.RunFrames(1);
    auto& render = *app.runtime.GetSystem<RenderSystem>();
    FrameCopy copy;
    double drawing = 0.0;
    float y = 0.0f;
    for (auto _ : state) {
        y = y < -4.0f ? 0.0f : y - 0.05f;
        body.transform().SetPosition({0.0f, y, 0.0f});
        const auto t0 = Clock::now();
        render.OnRender();
        drawing += std::chrono::duration<double>(Clock::now() - t0).count();
        copy.Run();
    }
    Report(state, "draw", drawing, copy);
}
BENCHMARK(BM_DrawFrameWith300Dots)->Unit(benchmark::kMicrosecond);

// A window of the default size (450 × 800) showing the 720 × 1280 picture. Arg 0: the CPU
// picture scaled into the window's own surface by the presenting thread (the window's choice
// where OpenGL runs on the CPU, as under Xvfb), timed from the hand-over until it is on the
// display, with the main thread's share (the hand-over) as `handover_us`; arg 1: the picture
// uploaded into a streaming texture and letterboxed by SDL's default renderer; arg 2: the SDL
// painter's target texture letterboxed. Every pixel changes from frame to frame. Needs a
// display (skipped without one).
void BM_PresentFrame(benchmark::State& state)
{
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        state.SkipWithError("no display");
        return;
    }
    const bool ownSurface = state.range(0) == 0;
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "1");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    SDL_Window* window = SDL_CreateWindow("bench", 0, 0, 450, 800, 0);
    auto presenter = ownSurface && window ? SurfacePresenter::Create(window) : nullptr;
    SDL_Renderer* renderer = !ownSurface && window ? SDL_CreateRenderer(window, -1, 0) : nullptr;
    SDL_Texture* screen =
        renderer ? SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, 720, 1280)
                 : nullptr;
    if (!screen && !presenter) {
        state.SkipWithError("no renderer");
    } else {
        CpuPainter picture(720, 1280);
        auto gpu = state.range(0) == 2 ? SdlPainter::Create(renderer, 720, 1280) : nullptr;
        FrameCopy copy;
        double present = 0.0, handover = 0.0;
        bool light = false;
        for (auto _ : state) {
            // A new picture every frame: the presenting thread sends only the rows that changed.
            light = !light;
            picture.Clear(light ? Color{0.98f, 0.96f, 0.90f, 1.0f} : Color{0.90f, 0.96f, 0.98f, 1.0f});
            // The frame's drawing ends before the present, as the render system ends it.
            picture.Finish();
            const auto t0 = Clock::now();
            if (presenter) {
                presenter->Show(picture.surface());
                handover += std::chrono::duration<double>(Clock::now() - t0).count();
                presenter->Wait();
            } else if (gpu) {
                gpu->Present(0, 0, 450, 800);
            } else {
                SDL_UpdateTexture(screen, nullptr, picture.surface()->pixels, picture.surface()->pitch);
                SDL_RenderClear(renderer);
                const SDL_Rect dest{0, 0, 450, 800};
                SDL_RenderCopy(renderer, screen, nullptr, &dest);
                SDL_RenderPresent(renderer);
            }
            present += std::chrono::duration<double>(Clock::now() - t0).count();
            copy.Run();
        }
        Report(state, "present", present, copy);
        if (presenter)
            state.counters["handover_us"] = benchmark::Counter(handover * 1e6, benchmark::Counter::kAvgIterations);
    }
    presenter.reset();
    if (renderer)
        SDL_DestroyRenderer(renderer);
    if (window)
        SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}
BENCHMARK(BM_PresentFrame)->ArgName("path")->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

} // namespace
