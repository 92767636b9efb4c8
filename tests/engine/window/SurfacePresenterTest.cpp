/*
 * Puts a picture that is red on the left and blue on the right through a SurfacePresenter and
 * reads single pixels back from the window's own surface. The first test checks scaling and bars
 * over several window sizes, the second what a later showing changes and what it leaves. Both
 * follow the same order: fill the picture, Show, Wait, then read. Each round makes its own window
 * and picture, and the presenter's inner scope ends before either is freed.
 */
#include "XServer.h"

#include "engine/window/SurfacePresenter.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>

using namespace engine;

namespace {

constexpr uint32_t kRed = 0xffff0000u, kBlue = 0xff0000ffu;

// The colour the window's surface holds at a pixel, as 0xRRGGBB.
uint32_t SurfaceColour(SDL_Surface* surface, int x, int y)
{
    // The pitch is in bytes and may include padding after the row, so the step down is made on a
    // byte pointer and only the step across on 32-bit pixels. This needs a surface with four bytes
    // per pixel.
    const auto* row = static_cast<const uint8_t*>(surface->pixels) + static_cast<size_t>(y) * surface->pitch;
    const uint32_t pixel = reinterpret_cast<const uint32_t*>(row)[x];
    Uint8 r = 0, g = 0, b = 0;
    // Decoding through the surface's own format makes the result independent of the channel order
    // the window happens to use.
    SDL_GetRGB(pixel, surface->format, &r, &g, &b);
    return (uint32_t{r} << 16) | (uint32_t{g} << 8) | b;
}

TEST(SurfacePresenter, ShowsThePictureLetterboxedInTheWindowsOwnSurface)
{
    window_test::XServer server;
    if (!server.available())
        GTEST_SKIP() << "no X server: " << server.why();
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    // A picture red on its left half and blue on its right, shown copied, shrunk and with bars.
    struct Case
    {
        int windowWidth, windowHeight, pictureWidth, pictureHeight;
        int x;
        uint32_t expected;
    };
    // Window size, picture size, x, expected colour. In the 600 × 800 window the picture shrinks
    // by 800 / 1280 = 0.625 to 450 × 800, which leaves bars of (600 - 450) / 2 = 75: x 30 and 580
    // fall in the bars, 80 in the red half and 520 in the blue one, which ends at 525.
    const Case cases[] = {
        {360, 640, 360, 640, 0, 0xff0000u},    {360, 640, 360, 640, 359, 0x0000ffu},
        {450, 800, 720, 1280, 10, 0xff0000u},  {450, 800, 720, 1280, 440, 0x0000ffu},
        {600, 800, 720, 1280, 30, 0x000000u},  {600, 800, 720, 1280, 80, 0xff0000u},
        {600, 800, 720, 1280, 520, 0x0000ffu}, {600, 800, 720, 1280, 580, 0x000000u},
    };
    for (const Case& c : cases) {
        SDL_Window* window = SDL_CreateWindow("presenter", 0, 0, c.windowWidth, c.windowHeight, 0);
        ASSERT_NE(window, nullptr) << SDL_GetError();
        SDL_Surface* picture =
            SDL_CreateRGBSurfaceWithFormat(0, c.pictureWidth, c.pictureHeight, 32, SDL_PIXELFORMAT_ARGB8888);
        ASSERT_NE(picture, nullptr);
        for (int y = 0; y < picture->h; ++y)
            for (int x = 0; x < picture->w; ++x)
                reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(picture->pixels) + y * picture->pitch)[x] =
                    x < picture->w / 2 ? kRed : kBlue;
        {
            auto presenter = SurfacePresenter::Create(window);
            ASSERT_NE(presenter, nullptr);
            presenter->Show(picture);
            // Waiting comes before the time and the surface are read, so both checks look at a
            // finished showing.
            presenter->Wait();
            EXPECT_GT(presenter->lastShowSeconds(), 0.0);
            EXPECT_EQ(SurfaceColour(SDL_GetWindowSurface(window), c.x, c.windowHeight / 2), c.expected)
                << c.windowWidth << "x" << c.windowHeight << " at x " << c.x;
        }
        SDL_FreeSurface(picture);
        SDL_DestroyWindow(window);
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

TEST(SurfacePresenter, AfterTheFirstPictureSendsTheRowsThatChangedAndKeepsTheRest)
{
    window_test::XServer server;
    if (!server.available())
        GTEST_SKIP() << "no X server: " << server.why();
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    // Copied at 1:1 and shrunk: a green band drawn into the picture after its first showing
    // shows, and the rows around it keep the halves; asked to send everything, it still does.
    for (const int windowWidth : {360, 450}) {
        // 360 gives 640 and 450 gives 800, the picture's own shape both times, so there are no
        // bars to allow for.
        const int windowHeight = windowWidth * 16 / 9;
        SDL_Window* window = SDL_CreateWindow("presenter", 0, 0, windowWidth, windowHeight, 0);
        ASSERT_NE(window, nullptr) << SDL_GetError();
        SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormat(0, 360, 640, 32, SDL_PIXELFORMAT_ARGB8888);
        ASSERT_NE(picture, nullptr);
        auto fill = [&](int top, int bottom, bool green) {
            for (int y = top; y < bottom; ++y)
                for (int x = 0; x < picture->w; ++x)
                    reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(picture->pixels) + y * picture->pitch)[x] =
                        green                ? 0xff00ff00u
                        : x < picture->w / 2 ? kRed
                                             : kBlue;
        };
        fill(0, picture->h, false);
        {
            auto presenter = SurfacePresenter::Create(window);
            ASSERT_NE(presenter, nullptr);
            presenter->Show(picture);
            presenter->Wait();
            // Rows 300 to 339 surround the picture's middle row, 320. Enlarged to 800 rows, the
            // band covers about 375 to 425, around row 400.
            fill(300, 340, true);
            presenter->Show(picture);
            presenter->Wait();
            SDL_Surface* surface = SDL_GetWindowSurface(window);
            const int mid = windowHeight * 320 / 640;
            EXPECT_EQ(SurfaceColour(surface, 10, mid), 0x00ff00u) << windowWidth;
            // A quarter and three quarters of the height, rows 160 and 480 or 200 and 600, lie
            // well clear of the band, so they must still hold the halves from the first showing.
            EXPECT_EQ(SurfaceColour(surface, 10, windowHeight / 4), 0xff0000u) << windowWidth;
            EXPECT_EQ(SurfaceColour(surface, windowWidth - 10, windowHeight * 3 / 4), 0x0000ffu) << windowWidth;
            fill(300, 340, false);
            // The band is painted over with the halves again, so the middle turning red shows that
            // a whole showing takes the picture's present contents.
            presenter->ShowWholeNext();
            presenter->Show(picture);
            presenter->Wait();
            EXPECT_EQ(SurfaceColour(surface, 10, mid), 0xff0000u) << windowWidth;
        }
        SDL_FreeSurface(picture);
        SDL_DestroyWindow(window);
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

} // namespace
