/*
 * Draws one gallery scene twice in the same app, first with the painter the render system already
 * has and then with one on an SDL renderer, and compares the two pictures pixel by pixel. Pixels
 * copies a painter's picture row by row into a vector, Difference scores one pair of colours, and
 * the test counts and sums those scores. The first picture has to be copied out before the painter
 * is swapped, since reading goes through whichever painter is in use.
 */
#include "Gallery.h"
#include "XServer.h"

#include "engine/render/CpuPainter.h"
#include "engine/render/RenderSystem.h"
#include "engine/window/SdlPainter.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

using namespace engine;

namespace {

std::vector<Color> Pixels(Painter& p)
{
    std::vector<Color> out;
    out.reserve(static_cast<size_t>(p.width()) * p.height());
    for (int y = 0; y < p.height(); ++y)
        for (int x = 0; x < p.width(); ++x)
            out.push_back(p.ReadPixel(x, y));
    return out;
}

// Takes the largest gap of the three channels, so a shift in one channel is not averaged away;
// alpha is left out. (0.2, 0.5, 0.5) against (0.4, 0.5, 0.6) gives 0.2.
float Difference(const Color& a, const Color& b)
{
    return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
}

// SDL's renderer on a hidden window of the display (Xvfb's llvmpipe in CI).
struct SdlTarget
{
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SdlTarget()
    {
        // When this fails both pointers stay null; the test sees that through renderer and prints
        // SDL's error.
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
            return;
        window = SDL_CreateWindow("painter test", 0, 0, 360, 640, SDL_WINDOW_HIDDEN);
        renderer = window ? SDL_CreateRenderer(window, -1, 0) : nullptr;
    }
    ~SdlTarget()
    {
        if (renderer)
            SDL_DestroyRenderer(renderer);
        if (window)
            SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
};

} // namespace

// The gallery (sprites, masks, text, lines, meshes, the canvas) drawn by both back ends looks the
// same: edges and interpolation may differ by a pixel or a few levels, nothing more.
TEST(PainterBackends, TheGalleryLooksTheSameOnTheCpuAndOnSdlsRenderer)
{
    window_test::XServer server;
    if (!server.available())
        GTEST_SKIP() << "no X server: " << server.why();
    testing_support::HeadlessApp app;
    gallery::Load(app);
    auto& render = *app.runtime.GetSystem<RenderSystem>();
    app.RunFrames(1);
    ASSERT_NE(dynamic_cast<CpuPainter*>(&render.painter()), nullptr);
    const std::vector<Color> cpu = Pixels(render.painter());

    SdlTarget target;
    ASSERT_NE(target.renderer, nullptr) << SDL_GetError();
    {
        auto sdl = SdlPainter::Create(target.renderer, render.painter().width(), render.painter().height());
        ASSERT_NE(sdl, nullptr);
        render.UsePainter(std::move(sdl));
        app.RunFrames(1);
        const std::vector<Color> gpu = Pixels(render.painter());
        ASSERT_EQ(gpu.size(), cpu.size());
        size_t differing = 0;
        double total = 0.0;
        for (size_t i = 0; i < cpu.size(); ++i) {
            const float d = Difference(cpu[i], gpu[i]);
            total += d;
            if (d > 0.15f)
                ++differing;
        }
        const double share = static_cast<double>(differing) / static_cast<double>(cpu.size());
        // The two limits catch different faults: the share finds a few pixels that are far off,
        // the mean a slight shift of the whole picture. Of 100,000 pixels, fewer than 500 may pass
        // the 0.15 mark.
        EXPECT_LT(share, 0.005) << differing << " pixels differ by more than 15 %";
        EXPECT_LT(total / static_cast<double>(cpu.size()), 0.003) << "mean difference";
        render.UsePainter(nullptr); // before the renderer goes
    }
}
