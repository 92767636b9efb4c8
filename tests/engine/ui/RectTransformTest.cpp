#include "support/HeadlessApp.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

TEST(RectTransform, LaysBoxesOutFromAnchorsPivotAndSize)
{
    testing_support::HeadlessApp app;
    GameObject& canvas = GameObject::Create("Canvas");
    canvas.AddComponent<Canvas>();
    const struct
    {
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
    crt.anchoredPosition = {100.0f, 0.0f};
    crt.sizeDelta = {40.0f, 40.0f};
    EXPECT_EQ(prt.screenRect(), Rect(310.0f, 590.0f, 100.0f, 100.0f));
    EXPECT_EQ(crt.screenRect(), Rect(400.0f, 630.0f, 20.0f, 20.0f));
    EXPECT_EQ(prt.rect(), Rect(-100.0f, -100.0f, 200.0f, 200.0f));
}

} // namespace
