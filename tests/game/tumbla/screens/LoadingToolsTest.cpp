/*
 * Tests the debug panel's level jump and coin button, the generated default level order, and two
 * attention animations. The panel tests share a fixture that switches the static debug flag on,
 * attaches an input field and runs a frame. They then read the saved player data to see what was
 * accepted. The animation tests run to chosen times and check what is shown then.
 */
#include "game/core/CONFIG.h"
#include "game/core/TumblaData.h"
#include "game/tumbla/screens/ButtonAnimations.h"
#include "game/tumbla/screens/DebugView.h"
#include "game/tumbla/screens/ToolView.h"

#include "support/HeadlessApp.h"

#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

class DebugPanel : public ::testing::Test
{
protected:
    void SetUp() override
    {
        engine::PlayerPrefs::SetStore(nullptr);
        // The flag must be on before the panel is created, since a panel made without it hides
        // itself.
        DebugView::enabled = true;
        auto& object = engine::GameObject::Create("DebugView");
        view = &object.AddComponent<DebugView>();
        field = &engine::GameObject::Create("Input").AddComponent<engine::InputField>();
        view->input = field;
        app.RunFrames(1);
    }
    // The flag is static and outlives the fixture, so it is switched off again for the tests that
    // follow.
    void TearDown() override { DebugView::enabled = false; }

    testing_support::HeadlessApp app;
    DebugView* view = nullptr;
    engine::InputField* field = nullptr;
};

} // namespace

TEST_F(DebugPanel, ALevelJumpTakesOnlyAWholeLevelOfOneOrMore)
{
    Tumbla::Data::SetLevel(4);
    Tumbla::Data::SetPlayLevel(4);
    // The whole text must be a number: trailing letters and a leading space are refused, as are
    // zero, negatives and a value too large for an int. Both stored levels must stay at 4.
    for (const char* refused : {"", "abc", "0", "-3", "12x", " 7", "99999999999"}) {
        field->SetText(refused);
        EXPECT_FALSE(view->OnInputEnd()) << refused;
        EXPECT_EQ(Tumbla::Data::GetLevel(), 4) << refused;
        EXPECT_EQ(Tumbla::Data::GetPlayLevel(), 4) << refused;
    }
    field->SetText("37");
    EXPECT_TRUE(view->OnInputEnd());
    EXPECT_EQ(Tumbla::Data::GetLevel(), 37);
    EXPECT_EQ(Tumbla::Data::GetPlayLevel(), 37);
}

TEST_F(DebugPanel, CoinsStopAtTheIntMaximum)
{
    Tumbla::Data::SetMoney(100);
    view->OnAddMoney();
    EXPECT_EQ(Tumbla::Data::GetMoney(), 600);
    // One press adds 500, as 100 to 600 shows. From 10 below the maximum that would overflow, so
    // the sum has to stop at the limit.
    Tumbla::Data::SetMoney(std::numeric_limits<int>::max() - 10);
    view->OnAddMoney();
    EXPECT_EQ(Tumbla::Data::GetMoney(), std::numeric_limits<int>::max());
}

TEST(DebugPanelGate, WithoutTheDebugSwitchThePanelStaysHidden)
{
    testing_support::HeadlessApp app;
    DebugView::enabled = false;
    auto& object = engine::GameObject::Create("DebugView");
    object.AddComponent<DebugView>();
    EXPECT_FALSE(object.activeSelf());
}

TEST(ToolViewTest, TheDefaultLevelOrderIsOneToNinety)
{
    testing_support::HeadlessApp app;
    auto& tool = app.Spawn<ToolView>();
    tool.CreateListDefault();
    tool.GenData();
    std::string expected;
    for (int i = 1; i <= CONFIG::TOTAL_LEVEL; ++i)
        expected += (i == 1 ? "" : ",") + std::to_string(i);
    EXPECT_EQ(tool.str, expected);
    // The loop above follows TOTAL_LEVEL, so this literal ending is what ties the order to 90
    // levels.
    EXPECT_EQ(tool.str.substr(tool.str.size() - 6), ",89,90");
}

TEST(AttentionAnimations, TheOuchTextDropsBouncesAndEndsVisible)
{
    testing_support::HeadlessApp app;
    auto& text = engine::GameObject::Create("Ouch");
    auto& rect = text.AddComponent<engine::RectTransform>();
    auto& image = text.AddComponent<engine::Image>();
    auto& holder = engine::GameObject::Create("Holder");
    // The holder is inactive while the component is added, so ouchObj is already set when the
    // animation is switched on.
    holder.SetActive(false);
    holder.AddComponent<OuchTextAnimation>().ouchObj = &text;
    holder.SetActive(true);
    // The samples fall at 0.5, 1.2 and 3.7 s: still hidden at its start height of 500, then
    // visible, then settled at 250.
    app.RunSeconds(0.5);
    EXPECT_FALSE(text.activeSelf());
    EXPECT_EQ(rect.anchoredPosition.y, 500.0f);
    app.RunSeconds(0.7);
    EXPECT_TRUE(text.activeSelf());
    app.RunSeconds(2.5);
    EXPECT_NEAR(rect.anchoredPosition.y, 250.0f, 1e-3);
    EXPECT_EQ(rect.anchoredPosition.x, -100.0f);
    EXPECT_TRUE(image.enabled());
}

TEST(AttentionAnimations, TheNoAdsFillRestartsAfterItsRest)
{
    testing_support::HeadlessApp app;
    auto& button = engine::GameObject::Create("NoAds");
    button.AddComponent<engine::RectTransform>();
    auto& child = engine::GameObject::Create("Fill", &button.transform());
    auto& fill = child.AddComponent<engine::Image>();
    button.AddComponent<NoadsBtnAnimation>();
    // The fill starts at 0.1 and is full by about 1 s. It must be low again at about 6 s, which
    // takes both the rest and a restart.
    app.RunSeconds(0.05);
    EXPECT_NEAR(fill.fillAmount(), 0.1f, 1e-4);
    app.RunSeconds(1.0);
    EXPECT_NEAR(fill.fillAmount(), 1.0f, 1e-4);
    app.RunSeconds(5.0);
    EXPECT_LT(fill.fillAmount(), 0.5f); // the next round began from 0.1
}
