/*
 * Checks that the component turns the screen's safe area, given in pixels, into anchors between 0
 * and 1, both on activation and when the area changes later. The area is a static screen setting,
 * so the fixture clears it after a test.
 */
#include "game/core/SafeArea.h"

#include "support/HeadlessApp.h"

#include "engine/render/Screen.h"

#include <gtest/gtest.h>

namespace {
class SafeAreaTest : public ::testing::Test
{
protected:
    void TearDown() override { engine::Screen::SetSafeArea({}); }

    testing_support::HeadlessApp app;
};
} // namespace

TEST_F(SafeAreaTest, AnchorsSpanTheSafeAreaAndFollowItsChanges)
{
    engine::Screen::SetSafeArea({0, 60, 720, 1160});
    engine::GameObject& panel = engine::GameObject::Create("Panel");
    // Kept inactive while it is built, so that SafeArea wakes with the RectTransform already
    // beside it.
    panel.SetActive(false);
    auto& rect = panel.AddComponent<engine::RectTransform>();
    auto& fit = panel.AddComponent<SafeArea>();
    panel.SetActive(true);
    EXPECT_EQ(fit.Panel.Get(), &rect);
    EXPECT_EQ(fit.LastSafeArea, (engine::Rect{0, 60, 720, 1160}));
    EXPECT_EQ(rect.anchorMin, (engine::Vector2{0.0f, 60.0f / 1280.0f}));
    // The top edge is 60 + 1160 = 1220 of 1280 pixels.
    EXPECT_EQ(rect.anchorMax, (engine::Vector2{1.0f, 1220.0f / 1280.0f}));

    engine::Screen::SetSafeArea({36, 0, 648, 1280});
    app.RunFrames(1);
    EXPECT_EQ(rect.anchorMin, (engine::Vector2{0.05f, 0.0f}));
    // On a width of 720, 36 / 720 = 0.05 and (36 + 648) / 720 = 0.95.
    EXPECT_EQ(rect.anchorMax, (engine::Vector2{0.95f, 1.0f}));
}

TEST_F(SafeAreaTest, WithoutARectTransformItWarnsAndDoesNothing)
{
    engine::LogCapture log;
    app.Spawn<SafeArea>("Loose");
    app.RunFrames(2);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "SafeArea on 'Loose'"));
}
