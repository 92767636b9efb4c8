/*
 * Checks the screen rectangles worked out for UI boxes: anchored and stretched ones, one under a
 * scaled parent, and a canvas standing in the world. Each test starts its own headless app, builds
 * a small object tree and compares whole rectangles. The expected numbers rest on a 720 by 1280
 * screen with y growing upwards, so its centre is (360, 640).
 */
#include "support/HeadlessApp.h"

#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasSystem.h"
#include "engine/ui/RaycastInputs.h"
#include "engine/ui/RectTransform.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

using namespace engine;

namespace {

TEST(RectTransform, LaysBoxesOutFromAnchorsPivotAndSize)
{
    testing_support::HeadlessApp app;
    GameObject& canvas = GameObject::Create("Canvas");
    canvas.AddComponent<Canvas>();
    const struct
    {
        // The rows fill these fields by position, so the order matters. The size is added to the
        // span between the anchors: the stretched row is 720 - 40 = 680 wide, and its centred
        // pivot puts the left edge at 360 - 340 = 20.
        Vector2 anchorMin, anchorMax, pivot, position, size;
        Rect expected;
    } cases[] = {
        {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}, {310, 615, 100, 50}},
        {{0, 0}, {0, 0}, {0, 0}, {20, 30}, {100, 50}, {20, 30, 100, 50}},        // bottom-left corner
        {{1, 1}, {1, 1}, {1, 1}, {-10, -10}, {100, 50}, {610, 1220, 100, 50}},   // top-right corner
        {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -80}, {20, 40, 680, 1200}}, // stretched with a margin
        {{0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 120}, {0, 1160, 720, 120}},      // a top bar
    };
    for (const auto& c : cases) {
        GameObject& go = GameObject::Create("Box", &canvas.transform());
        auto& rt = go.AddComponent<RectTransform>();
        rt.anchorMin = c.anchorMin;
        rt.anchorMax = c.anchorMax;
        rt.pivot = c.pivot;
        rt.anchoredPosition = c.position;
        rt.sizeDelta = c.size;
        EXPECT_EQ(rt.screenRect(), c.expected) << c.expected.x << "," << c.expected.y;
    }
}

TEST(RectTransform, ChildrenFollowTheirParentsScale)
{
    testing_support::HeadlessApp app;
    GameObject& canvas = GameObject::Create("Canvas");
    canvas.AddComponent<Canvas>();
    GameObject& panel = GameObject::Create("Panel", &canvas.transform());
    auto& prt = panel.AddComponent<RectTransform>();
    prt.sizeDelta = {200.0f, 200.0f};
    panel.transform().SetLocalScale({0.5f, 0.5f, 1.0f});
    GameObject& child = GameObject::Create("Child", &panel.transform());
    auto& crt = child.AddComponent<RectTransform>();
    // The parent's half scale shrinks the offset as well as the size: 100 becomes 50, so the
    // child's centre is at x 410 and its 20-pixel box starts at 400.
    crt.anchoredPosition = {100.0f, 0.0f};
    crt.sizeDelta = {40.0f, 40.0f};
    EXPECT_EQ(prt.screenRect(), Rect(310.0f, 590.0f, 100.0f, 100.0f));
    EXPECT_EQ(crt.screenRect(), Rect(400.0f, 630.0f, 20.0f, 20.0f));
    // Unlike screenRect(), this stays in the panel's unscaled units, measured from its pivot.
    EXPECT_EQ(prt.rect(), Rect(-100.0f, -100.0f, 200.0f, 200.0f));
}

// A world-space canvas is its own box where its object stands, as the camera (128 pixels a unit
// here) sees it; its children lay out inside that box and follow the object as it moves.
TEST(RectTransform, AWorldSpaceCanvasIsItsBoxWhereItsObjectStands)
{
    testing_support::HeadlessApp app;
    GameObject& label = GameObject::Create("Label");
    label.transform().SetPosition({1.0f, 2.0f, 0.0f});
    label.transform().SetLocalScale({0.01f, 0.01f, 1.0f});
    auto& box = label.AddComponent<RectTransform>();
    box.sizeDelta = {100.0f, 50.0f};
    auto& canvas = label.AddComponent<Canvas>();
    canvas.renderMode = RenderMode::WorldSpace;
    GameObject& text = GameObject::Create("Text", &label.transform());
    auto& inner = text.AddComponent<RectTransform>();
    inner.sizeDelta = {50.0f, 25.0f};
    EXPECT_EQ(canvas.RootPlacement().rect, Rect(0.0f, 0.0f, 0.0f, 0.0f)) << "no camera, nothing shown";

    GameObject& eye = GameObject::Create("Camera");
    eye.transform().SetPosition({0.0f, 0.0f, -10.0f});
    eye.AddComponent<Camera>();
    // 100 by 50 at scale 0.01 is 1 by 0.5 world units, or 128 by 64 pixels. The centre is (360 +
    // 128, 640 + 256) = (488, 896), and half the size is taken off.
    EXPECT_EQ(canvas.RootPlacement().rect, Rect(424.0f, 864.0f, 128.0f, 64.0f));
    EXPECT_EQ(inner.screenRect(), Rect(456.0f, 880.0f, 64.0f, 32.0f));

    auto& system = *app.runtime.GetSystem<CanvasSystem>();
    RaycastInputs inputs;
    // The first call only sets the baseline, so its result is ignored.
    inputs.Update(system);
    EXPECT_FALSE(inputs.Update(system));
    label.transform().SetPosition({0.0f, 2.0f, 0.0f});
    EXPECT_TRUE(inputs.Update(system)) << "the pointer's answer is not kept for a canvas that moved";
    EXPECT_EQ(inner.screenRect(), Rect(328.0f, 880.0f, 64.0f, 32.0f));
}

} // namespace
