/*
 * Draws the gallery scene and checks single pixels of the result against the colours the scene
 * should show there. The fixture loads and draws the scene once per test; a test that changes a
 * component then runs another frame, since pixels read earlier than that still show the old state.
 * Pixel rows count from the bottom of the screen. Further tests cover saving screenshots,
 * capturing chosen frames, drawing on demand and loading the scene without errors.
 */
#include "Gallery.h"
#include "PixelChecks.h"

#include "engine/content/Resources.h"
#include "engine/render/Painter.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/ScreenCapture.h"
#include "support/HeadlessApp.h"

#include <gtest/gtest.h>

#include <stb/stb_image.h>
#include <unistd.h>

#include <filesystem>

using namespace engine;
using gallery::Near;

namespace {

// Each test gets its own app and freshly loaded scene, so changes to g do not leak into the next
// test. World points map to pixels as (360 + 100x, 640 + 100y) for the main camera.
class GalleryScreenshot : public ::testing::Test
{
protected:
    void SetUp() override { g = gallery::Load(app); }
    // Also fine for tests that write no files: remove_all on a folder that does not exist simply
    // removes nothing.
    void TearDown() override { std::filesystem::remove_all(scratch); }
    Color At(int x, int y) { return painter().ReadPixel(x, y); }
    Painter& painter() { return app.runtime.GetSystem<RenderSystem>()->painter(); }

    testing_support::HeadlessApp app;
    gallery::Gallery g;
    // Our own folder: other test processes (and other checkouts) run at the same time.
    const std::filesystem::path scratch =
        std::filesystem::temp_directory_path() / ("tumbla_gallery-" + std::to_string(::getpid()));
};

TEST_F(GalleryScreenshot, ImageFilledToHalfShowsOnlyItsLeftHalf)
{
    // The image spans x 60..300 at y 500..540.
    EXPECT_TRUE(Near(At(70, 520), gallery::CORAL));
    // Half of the 240 px width ends at x = 60 + 120 = 180; 175 and 186 sit just either side of
    // that edge and clear of its blending.
    EXPECT_TRUE(Near(At(175, 520), gallery::CORAL));
    EXPECT_TRUE(Near(At(186, 520), gallery::BACKGROUND));
    EXPECT_TRUE(Near(At(290, 520), gallery::BACKGROUND));
}

TEST_F(GalleryScreenshot, TextIsDrawnInsideItsBoxOnly)
{
    // "关卡 1" is centred in x 160..560, y 360..440, in ink on the background.
    auto inkPixels = [&](int x0, int y0, int x1, int y1) {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                n += Near(At(x, y), gallery::INK, 0.1f) ? 1 : 0;
        return n;
    };
    // Counting pixels rather than probing single points keeps the check independent of the exact
    // glyph shapes.
    EXPECT_GT(inkPixels(160, 360, 560, 440), 400);
    // The strip below the box, rows 300 to 344, must hold no ink at all.
    EXPECT_EQ(inkPixels(160, 300, 560, 345), 0);
    ASSERT_NE(g.title->renderedTexture(), nullptr);
    EXPECT_GT(g.title->renderedTexture()->width(), 100);
}

TEST_F(GalleryScreenshot, PolylineIsAsWideAsItsWidthInPixels)
{
    // 0.2 world units at 100 pixels per unit, along y = 5.5 (screen row 1190).
    int run = 0;
    // Column 160 is world x = (160 - 360) / 100 = -2, the middle of the flat first segment, so the
    // joins do not affect the count. 0.2 units × 100 gives 20 rows, with one row of slack for edge
    // coverage.
    for (int y = 1150; y < 1230; ++y)
        run += Near(At(160, y), gallery::CORAL) ? 1 : 0;
    EXPECT_NEAR(run, 20, 1);
    // The round join at (-1, 5.5) leaves no notch on the outer side of the turn.
    EXPECT_TRUE(Near(At(262, 1197), gallery::CORAL));
}

TEST_F(GalleryScreenshot, EachCameraMapsAndCullsItsOwnLayers)
{
    // The side camera sees (101, 0) at 50 pixels per unit right of the screen centre.
    EXPECT_TRUE(Near(At(410, 640), gallery::SKY));
    // The centre is at 360 + (101 - 100) × 50 = 410. The sprite's edge must fall between 28 and 36
    // px from it; at the main camera's 100 pixels per unit it would be twice as far out.
    EXPECT_TRUE(Near(At(410 + 28, 640), gallery::SKY));
    EXPECT_TRUE(Near(At(410 + 36, 640), gallery::BACKGROUND));
    // Layer 8 is not in the main camera's mask.
    EXPECT_TRUE(Near(At(110, 660), gallery::BACKGROUND));
}

TEST_F(GalleryScreenshot, SortingOrderBeatsCreationOrder)
{
    // Pixel (480, 990) is world (1.2, 3.5), midway between the two squares' centres, where they
    // overlap. Red wins with order 2 over 1.
    EXPECT_TRUE(Near(At(480, 990), gallery::RED));
    // Order 0 puts red below green's 1, and the change shows only once a new frame is drawn.
    g.front->sortingOrder = 0;
    app.RunFrames(1);
    EXPECT_TRUE(Near(At(480, 990), gallery::GREEN));
}

TEST_F(GalleryScreenshot, SpriteMaskShowsInsideAndOutsideRenderers)
{
    // The mask's centre (2.8, 3.5) maps to (360 + 280, 640 + 350) = (640, 990).
    EXPECT_TRUE(Near(At(640, 990), gallery::MINT));            // inside the mask
    EXPECT_TRUE(Near(At(640 + 35, 990), gallery::BACKGROUND)); // mint sprite cut away
    EXPECT_TRUE(Near(At(640 + 50, 990), gallery::INK));        // the ring shows outside the mask
}

TEST_F(GalleryScreenshot, MeshesAreDrawnInTheirMaterialColour)
{
    const Color centre = At(280, 790);
    EXPECT_GT(centre.r, 0.9f);
    // The wider tolerance leaves room for shading on the sphere.
    EXPECT_TRUE(Near(centre, gallery::CORAL, 0.12f));
    EXPECT_TRUE(Near(At(280 + 55, 790), gallery::BACKGROUND)); // radius 50 px
    g.sphere->SetTint(gallery::MINT);
    app.RunFrames(1);
    EXPECT_TRUE(Near(At(280, 790), gallery::MINT, 0.12f));
}

TEST_F(GalleryScreenshot, CanvasGroupOpacityMultipliesIntoItsChildren)
{
    // The group starts at 0.4 opacity, so the panel is a mix of 40 % sky and 60 % background: red
    // is 0.98 + (0.56 - 0.98) × 0.4 = 0.812.
    const Color expected = Color::Lerp(gallery::BACKGROUND, gallery::SKY, 0.4f);
    EXPECT_TRUE(Near(At(360, 60), expected, 0.02f));
    g.faded->alpha = 0.0f;
    app.RunFrames(1);
    EXPECT_TRUE(Near(At(360, 60), gallery::BACKGROUND, 0.02f));
}

TEST_F(GalleryScreenshot, SavesWhatIsShownAsPng)
{
    const auto path = (scratch / "shot.png").string();
    std::filesystem::remove(path);
    ASSERT_TRUE(ScreenCapture::SaveScreenshot(path));
    int w = 0, h = 0, n = 0;
    // The last argument asks for four channels whatever the file holds, which the × 4 in the pixel
    // offset relies on; n receives the file's own count.
    unsigned char* data = stbi_load(path.c_str(), &w, &h, &n, 4);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(w, 720);
    EXPECT_EQ(h, 1280);
    // Row 0 of the file is the top of the screen: the half-filled image sits at file row 1280 - 520.
    const unsigned char* px = data + ((1280 - 1 - 520) * 720 + 70) * 4;
    EXPECT_TRUE(Near({px[0] / 255.0f, px[1] / 255.0f, px[2] / 255.0f, 1.0f}, gallery::CORAL));
    stbi_image_free(data);
}

TEST_F(GalleryScreenshot, ChosenFramesAreWrittenAfterTheyAreDrawn)
{
    const auto folder = scratch / "frames";
    std::filesystem::remove_all(folder);
    // Frame numbers depend on how many frames have already run, so the wanted ones are counted
    // from the current one.
    const int next = Time::frameCount + 1;
    app.runtime.GetSystem<RenderSystem>()->SetFrameCaptures({next, next + 2}, folder.string());
    ScreenCapture::CaptureScreenshot((folder / "asked.png").string());
    EXPECT_FALSE(std::filesystem::exists(folder / "asked.png")); // only once the frame is drawn
    // Runs frames next, next + 1 and next + 2; the middle one was not asked for and must leave no
    // file.
    app.RunFrames(3);
    EXPECT_TRUE(std::filesystem::exists(folder / "asked.png"));
    EXPECT_TRUE(std::filesystem::exists(folder / ("frame_" + std::to_string(next) + ".png")));
    EXPECT_FALSE(std::filesystem::exists(folder / ("frame_" + std::to_string(next + 1) + ".png")));
    EXPECT_TRUE(std::filesystem::exists(folder / ("frame_" + std::to_string(next + 2) + ".png")));
}

TEST_F(GalleryScreenshot, OnDemandDrawsOnlyTheFramesSomeoneLooksAt)
{
    RenderSystem& render = *app.runtime.GetSystem<RenderSystem>();
    render.SetDrawOnDemand(true);
    const int before = render.renderedFrames();
    // Wipes the old picture, so the coral pixel found further down can only come from a new draw.
    painter().Clear(Color::black());
    app.RunFrames(5);
    EXPECT_EQ(render.renderedFrames(), before);
    const auto path = (scratch / "on-demand.png").string();
    ASSERT_TRUE(ScreenCapture::SaveScreenshot(path)); // draws the current picture first
    EXPECT_EQ(render.renderedFrames(), before + 1);
    EXPECT_TRUE(Near(At(70, 520), gallery::CORAL));
    // A pending capture counts as someone looking, so the next frame is drawn even in on-demand
    // mode.
    ScreenCapture::CaptureScreenshot(path);
    app.RunFrames(1);
    EXPECT_EQ(render.renderedFrames(), before + 2);
}

TEST(GalleryScene, LoadsEveryPartWithoutContentErrors)
{
    ContentErrors errors;
    // Set before the scene is loaded, so errors found during loading are collected.
    Resources::SetErrorSink(
        [&](const ContentErrors& found) { errors.insert(errors.end(), found.begin(), found.end()); });
    testing_support::HeadlessApp app;
    LogCapture log;
    const gallery::Gallery g = gallery::Load(app);
    // The sink holds a reference to the local errors list and must be removed before that list
    // goes out of scope.
    Resources::SetErrorSink(nullptr);
    for (const auto& e : errors)
        ADD_FAILURE() << e.ToString();
    EXPECT_FALSE(log.Contains(LogLevel::Error, ""));
    // References written in the scene file must resolve to the components on the widgets' own
    // children.
    EXPECT_EQ(g.toggle->graphic.Get(), g.toggle->transform().Find("Checkmark")->gameObject().GetComponent<Image>());
    EXPECT_EQ(g.input->placeholder.Get(), g.input->transform().Find("Placeholder")->gameObject().GetComponent<Text>());
}

TEST(Screenshot, UnwritablePathIsLoggedAndReported)
{
    testing_support::HeadlessApp app;
    app.RunFrames(1);
    LogCapture log;
    // Folders cannot be created under /proc on Linux, so this write fails even for a privileged
    // user.
    EXPECT_FALSE(ScreenCapture::SaveScreenshot("/proc/no/such/place/shot.png"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "/proc/no/such/place/shot.png"));
}

} // namespace
