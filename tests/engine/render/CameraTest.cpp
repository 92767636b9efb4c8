/*
 * Checks the camera's conversions between screen, viewport and world, the choice of the main
 * camera and the fallback of the safe area. The camera tests start a fresh app and build their
 * cameras through one helper. The expected numbers assume a 720 × 1280 screen with its origin at
 * the bottom left.
 */
#include "engine/render/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/render/Screen.h"
#include "support/HeadlessApp.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

Camera& MakeCamera(const std::string& name, Vector3 position, float size)
{
    auto& cam = GameObject::Create(name).AddComponent<Camera>();
    cam.transform().SetPosition(position);
    cam.orthographicSize = size;
    return cam;
}

TEST(Camera, MapsScreenPixelsToWorldAndBack)
{
    testing_support::HeadlessApp app;
    Camera& cam = MakeCamera("Cam", {2.0f, -1.0f, -10.0f}, 6.4f); // 100 px per unit on 720 × 1280
    // The visible height is 2 × 6.4 = 12.8 units over 1280 px, so 360 px to the left edge is 3.6
    // units. Pixel (0, 0) gives x = 2 - 3.6 = -1.6 and y = -1 - 6.4 = -7.4; a depth of 5 gives z =
    // -10 + 5 = -5.
    const struct
    {
        Vector3 screen;
        Vector3 world;
    } cases[] = {
        {{360.0f, 640.0f, 10.0f}, {2.0f, -1.0f, 0.0f}}, // screen centre is the camera's x, y
        {{0.0f, 0.0f, 10.0f}, {-1.6f, -7.4f, 0.0f}},    // bottom-left corner: origin at the bottom
        {{720.0f, 1280.0f, 5.0f}, {5.6f, 5.4f, -5.0f}}, // z is the distance in front of the camera
    };
    for (const auto& c : cases) {
        EXPECT_EQ(cam.ScreenToWorldPoint(c.screen), c.world) << c.screen.x << "," << c.screen.y;
        EXPECT_EQ(cam.WorldToScreenPoint(c.world), c.screen) << c.world.x << "," << c.world.y;
    }
    EXPECT_FLOAT_EQ(cam.pixelsPerUnit(), 100.0f);
    EXPECT_EQ(cam.ViewportToWorldPoint({0.5f, 1.0f, 10.0f}), Vector3(2.0f, 5.4f, 0.0f));
}

TEST(Camera, MainIsTheFirstEnabledTaggedCameraElseTheFirstCamera)
{
    testing_support::HeadlessApp app;
    EXPECT_EQ(Camera::main(), nullptr);
    Camera& first = MakeCamera("First", {}, 5.0f);
    Camera& tagged = MakeCamera("Tagged", {}, 5.0f);
    EXPECT_EQ(Camera::main(), &first);
    tagged.gameObject().tag = "MainCamera";
    EXPECT_EQ(Camera::main(), &tagged);
    tagged.SetEnabled(false);
    EXPECT_EQ(Camera::main(), &first);
    // The tagged camera is still disabled here, so no usable camera is left.
    first.gameObject().SetActive(false);
    EXPECT_EQ(Camera::main(), nullptr);
    tagged.SetEnabled(true);
    EXPECT_EQ(Camera::main(), &tagged);
    EXPECT_EQ(Camera::allCameras().size(), 1u);
}

TEST(Screen, SafeAreaFallsBackToTheWholeScreenForAreasOutsideIt)
{
    Screen::SetSafeArea({0.0f, 60.0f, 720.0f, 1160.0f});
    EXPECT_EQ(Screen::safeArea(), Rect(0.0f, 60.0f, 720.0f, 1160.0f));
    // 60 + 1300 = 1360 passes the 1280 px height, and the result is the whole screen, not the
    // earlier valid area.
    Screen::SetSafeArea({0.0f, 60.0f, 720.0f, 1300.0f});
    EXPECT_EQ(Screen::safeArea(), Rect(0.0f, 0.0f, 720.0f, 1280.0f));
}

} // namespace
