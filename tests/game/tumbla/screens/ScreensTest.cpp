/*
 * Drives the popups, the hint view, the wardrobe, the rating flow and the shop content check
 * without a window, advancing frames by hand. Most tests share a fixture that holds one UIManager
 * with a mark and two hidden popups. They compare states that have to agree: the reasons held in
 * PlayGate, the engine's time scale, and which objects are active. The gate, the time scale and
 * the preference store are process-wide, so the fixture resets them around each of its tests.
 * Trace events show whether a screen change, a skip or a hint was reported.
 */
#include "game/core/CONFIG.h"
#include "game/core/GameCoreTypes.h"
#include "game/core/PlayGate.h"
#include "game/core/TumblaData.h"
#include "game/sdk/MediationManager.h"
#include "game/tumbla/screens/CheckPointer.h"
#include "game/tumbla/screens/CommandPopup.h"
#include "game/tumbla/screens/EffectGetMoney.h"
#include "game/tumbla/screens/HintView.h"
#include "game/tumbla/screens/HomeScreen.h"
#include "game/tumbla/screens/RatePopup.h"
#include "game/tumbla/screens/ScreenAds.h"
#include "game/tumbla/screens/SettingPopup.h"
#include "game/tumbla/screens/ShopPopup.h"
#include "game/tumbla/screens/ShopTableCheck.h"
#include "game/tumbla/screens/UIManager.h"
#include "game/tumbla/screens/Wardrobe.h"

#include "support/HeadlessApp.h"
#include "support/TraceRecorder.h"

#include "engine/content/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/BackKey.h"
#include "engine/input/InputSystem.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/services/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using engine::GameObject;
using engine::PlayerPrefs;

// A screen manager with two popups and the mark, and no game manager in the scene.
class ScreensTest : public ::testing::Test
{
protected:
    // The manager's fields are filled in after it is spawned but before the first frame runs,
    // because isNewMode has to be set by the time the manager starts.
    void SetUp() override
    {
        PlayerPrefs::SetStore(nullptr);
        PlayGate::Reset();
        CONFIG::IS_HACK_ADS = false;
        ui = &app.Spawn<UIManager>("UIManager");
        ui->isNewMode = true; // no Tumbla screens to show at start
        ui->mark = &GameObject::Create("Mark");
        ui->mark->SetActive(false);
        ui->shopPopup = &Popup<ShopPopup>("ShopPopup");
        ui->settingPopup = &Popup<SettingPopup>("SettingPopup");
        app.RunFrames(1);
    }
    // Some tests end with a popup still open and the time scale at 0, such as the coins offer over
    // the shop. Without the reset to 1 the next test would begin on a paused game.
    void TearDown() override
    {
        PlayGate::Reset();
        engine::Time::timeScale = 1.0f;
        PlayerPrefs::SetStore(nullptr);
    }

    // The object is made inactive before the component is added, so a popup stays hidden until the
    // manager shows it. The component belongs to its game object; callers only borrow the
    // reference.
    template <typename T> T& Popup(const std::string& name)
    {
        GameObject& go = GameObject::Create(name);
        go.SetActive(false);
        return go.AddComponent<T>();
    }

    // Members are destroyed in reverse order, so the recorder goes before the app, and both go
    // only after TearDown has run.
    testing_support::HeadlessApp app;
    testing_support::TraceRecorder trace;
    UIManager* ui = nullptr;
};

TEST_F(ScreensTest, PopupsPauseUntilTheLastOfThemClosesWithoutAGameManager)
{
    // The shop opens first and the settings second, so Escape must take the settings first. Both
    // popups want the game paused, and the checks below show that closing one must not release the
    // other's pause.
    ui->ShowShopPopup();
    ui->ShowSettingPopup();
    EXPECT_EQ(engine::Time::timeScale, 0.0f);
    EXPECT_FALSE(PlayGate::CanPlay());
    EXPECT_TRUE(ui->mark->activeSelf());

    EXPECT_TRUE(engine::BackKey::Press()); // Escape closes the popup on top: the settings
    app.RunSeconds(0.5);                   // the scale-out runs on real time, paused or not
    EXPECT_FALSE(ui->settingPopup->gameObject().activeSelf());
    EXPECT_TRUE(ui->shopPopup->gameObject().activeSelf());
    EXPECT_EQ(engine::Time::timeScale, 0.0f);
    EXPECT_TRUE(ui->mark->activeSelf());

    // The shop is now the last popup open, so this second press has to give back everything
    // together: the gate, the time scale and the mark.
    EXPECT_TRUE(engine::BackKey::Press());
    app.RunSeconds(0.5);
    EXPECT_TRUE(PlayGate::CanPlay());
    EXPECT_EQ(engine::Time::timeScale, 1.0f);
    EXPECT_FALSE(ui->mark->activeSelf());
    EXPECT_FALSE(engine::BackKey::Press()) << "no popup left to hear Escape";
}

TEST_F(ScreensTest, APopupThatGoesWhileOpenTakesItsPauseWithIt)
{
    ui->ShowShopPopup();
    ASSERT_FALSE(PlayGate::CanPlay());
    // The popup is destroyed without being closed, so no closing animation or button handler runs.
    // If its pause outlived it, nothing would be left to lift it and the game would stay frozen.
    engine::Destroy(&ui->shopPopup->gameObject());
    app.RunFrames(1);
    EXPECT_TRUE(PlayGate::CanPlay()) << PlayGate::Reasons();
    EXPECT_EQ(engine::Time::timeScale, 1.0f);
}

TEST_F(ScreensTest, AskingForTheAdvertisingLayerNeverCreatesIt)
{
    ScreenAds::ShowMrec(true);
    ScreenAds::HideMrec();
    // Both flags start at the opposite of the expected result, so a callback that never arrives
    // fails the test. A caller waiting for the advertisement must be answered, with false, even
    // when there is no advertising layer.
    bool answered = false;
    bool shown = true;
    ui->ShowLoadingInter(false, [&](bool ok) {
        answered = true;
        shown = ok;
    });
    EXPECT_TRUE(answered);
    EXPECT_FALSE(shown);
    // The singleton query and the lookup by name are both needed: neither an instance nor an empty
    // object with that name may appear as a side effect of the calls above.
    EXPECT_FALSE(QuorvexSDK::MediationManager::Exists());
    EXPECT_EQ(GameObject::Find("MediationManager"), nullptr);
}

TEST_F(ScreensTest, TheFlyingCoinsEndWithoutCoinsAndOnAPausedGame)
{
    auto& effect = app.Spawn<EffectGetMoney>("Effect");
    int calls = 0;
    // With the scale at 0, game time stands still, so the callback can come only if the effect
    // ends on real time. The null argument must not stop it either.
    engine::Time::timeScale = 0.0f;
    effect.Play(nullptr, 50, [&] { ++calls; });
    app.RunSeconds(1.0);
    EXPECT_EQ(calls, 1);
    // A second wait proves that the callback is not repeated once the effect has ended.
    app.RunSeconds(1.0);
    EXPECT_EQ(calls, 1);
}

TEST_F(ScreensTest, ALateSkipGrantSkipsOnlyTheLevelItWasAskedFor)
{
    // The player is already on level 5 when the grant for level 4 arrives. Applying it would skip
    // a level nobody asked to skip, so the level stays at 5 and no skip event is traced.
    Tumbla::Data::SetLevel(5);
    HomeScreen::SkipProcess(4);
    EXPECT_EQ(Tumbla::Data::GetLevel(), 5);
    EXPECT_TRUE(trace.Of("skip").empty());
}

TEST_F(ScreensTest, ARatingStarIsAnsweredOnceOnTheReturnFromTheReview)
{
    auto& rate = Popup<RatePopup>("RatePopup");
    ui->ratePopup = &rate;
    ui->ShowRatePopup();
    rate.ClickRate(5);
    // The flag is static and the fixture does not reset it, which is why the test clears it by
    // hand at the end.
    EXPECT_TRUE(QuorvexSDK::MediationManager::IsSkipResumeAds);
    app.runtime.SendApplicationFocus(true);
    EXPECT_FALSE(rate.isClick);
    EXPECT_EQ(ui->CurrentScreen(), SCREEN_CODE::WIN);
    // The count is taken after the first return of focus, so a second return that showed a screen
    // again would raise it.
    const size_t screens = trace.Of("screen").size();
    app.runtime.SendApplicationFocus(true);
    EXPECT_EQ(trace.Of("screen").size(), screens) << "the click was used once";
    QuorvexSDK::MediationManager::IsSkipResumeAds = false;
}

// The raw stored text and the list of skins that must be read from it, in order.
struct WardrobeCase
{
    const char* stored;
    std::vector<int> owned;
};

TEST_F(ScreensTest, TheWardrobeIsReadRobustly)
{
    // In the long case "abc" and the empty field are not numbers, the second 3 is a duplicate, and
    // 7 and -2 are no skins, while the spaces around 4 are tolerated; 1, 3, 4, 2 remain in stored
    // order. Skin 1 is owned whatever the text says and comes first, so "3,1" reads as 1, 3 and an
    // unreadable text as just 1.
    for (const WardrobeCase& c :
         {WardrobeCase{"1", {1}}, WardrobeCase{"1,3", {1, 3}}, WardrobeCase{"1,abc,3,3, 4 ,7,-2,,2", {1, 3, 4, 2}},
          WardrobeCase{"", {1}}, WardrobeCase{"x,y", {1}}, WardrobeCase{"3,1", {1, 3}}}) {
        Tumbla::Data::SetWardrobe(c.stored);
        EXPECT_EQ(Wardrobe::Owned(), c.owned) << c.stored;
    }
    // Adding 3 changes nothing because it is owned, and 9 is refused because there is no such
    // skin. Adding 2 appends it, and the text written back has lost the "abc" and the duplicate.
    Tumbla::Data::SetWardrobe("1,abc,3,3");
    Wardrobe::Add(3);
    Wardrobe::Add(9);
    Wardrobe::Add(2);
    EXPECT_EQ(Tumbla::Data::GetWardrobe(), "1,3,2");
    // Values from 2 to 6 are kept. Anything outside falls back to 2, not to the nearest bound: 7
    // and 99 give 2, not 6.
    for (const auto& [stored, clamped] :
         std::vector<std::pair<int, int>>{{0, 2}, {2, 2}, {4, 4}, {6, 6}, {7, 2}, {-3, 2}, {99, 2}}) {
        Tumbla::Data::SetCurrentSkinUnlock(stored);
        EXPECT_EQ(Wardrobe::SkinUnlock(), clamped) << stored;
    }
}

// A hint with markers (0,0), (3,0), (3,4): a loop is 12 long, an open path 7.
TEST_F(ScreensTest, AHintPathMeasuresItsMarkersAndAnEmptyOneTracesNothing)
{
    // Builds a hint whose path is given by the children of ContentPos, created in the order of the
    // markers. The scene owns the objects, so the returned reference stays valid after the lambda
    // ends.
    auto make = [](bool loop, std::vector<engine::Vector3> markers) -> HintView& {
        GameObject& root = GameObject::Create("Hint");
        auto& hint = root.AddComponent<HintView>();
        hint.isLoop = loop;
        GameObject& content = GameObject::Create("ContentPos", &root.transform());
        hint.contentPos = &content.transform();
        hint.handLine = &GameObject::Create("Hand", &root.transform()).transform();
        for (const auto& at : markers)
            GameObject::Create("Point", &content.transform()).transform().SetPosition(at);
        return hint;
    };
    // The sides are 3 and 4, and the loop adds the way back from (3,4) to (0,0), which is 5: 3 + 4
    // + 5 = 12. The open path stops at 3 + 4 = 7.
    EXPECT_FLOAT_EQ(make(true, {{0, 0, 0}, {3, 0, 0}, {3, 4, 0}}).PathLength(), 12.0f);
    EXPECT_FLOAT_EQ(make(false, {{0, 0, 0}, {3, 0, 0}, {3, 4, 0}}).PathLength(), 7.0f);

    std::vector<std::string> errors;
    const int listener = engine::Debug::AddListener([&](engine::LogLevel level, std::string_view message) {
        if (level == engine::LogLevel::Error)
            errors.emplace_back(message);
    });
    // One hint has no markers and the other has two at the same point, so both paths have length
    // 0. Each must log one error and trace nothing; the two frames also show that the error does
    // not repeat.
    for (HintView* empty : {&make(true, {}), &make(false, {{1, 1, 0}, {1, 1, 0}})}) {
        empty->Show();
        app.RunFrames(2);
        EXPECT_FALSE(empty->IsTracing());
    }
    // The listener writes into the local errors vector, so it is removed before that vector goes
    // out of scope.
    engine::Debug::RemoveListener(listener);
    EXPECT_EQ(errors.size(), 2u);
}

TEST_F(ScreensTest, AHintTracesOnGameTimeAndForgetsItselfWhenDestroyed)
{
    GameObject& root = GameObject::Create("Hint");
    auto& hint = root.AddComponent<HintView>();
    hint.isLoop = false;
    GameObject& content = GameObject::Create("ContentPos", &root.transform());
    hint.contentPos = &content.transform();
    hint.handLine = &GameObject::Create("Hand", &root.transform()).transform();
    for (const engine::Vector3 at : {engine::Vector3{0, 0, 0}, engine::Vector3{3, 0, 0}})
        GameObject::Create("Point", &content.transform()).transform().SetPosition(at);
    // The type is set before the first frame. Show is not called here, yet the tutorial hint is
    // tracing after that frame.
    hint.hintType = HINT_TYPE::TUTORIAL;
    app.RunFrames(1);
    ASSERT_EQ(HintView::Instance.Get(), &hint);
    EXPECT_TRUE(hint.IsTracing());
    engine::Time::timeScale = 0.0f;
    // Three seconds are well beyond the one second the path takes, so a hand moving on real time
    // would have finished here.
    app.RunSeconds(3.0);
    EXPECT_TRUE(hint.IsTracing()) << "a paused game holds the hand where it is";
    engine::Time::timeScale = 1.0f;
    app.RunSeconds(1.2);
    EXPECT_FALSE(hint.IsTracing()) << "3 units at 3 per second";
    EXPECT_EQ(trace.Of("hint").size(), 1u);
    engine::Destroy(&root);
    // Instance must be empty after the destruction, or later code would reach a hint that no
    // longer exists.
    app.RunFrames(1);
    EXPECT_EQ(HintView::Instance.Get(), nullptr);
}

// check-content's shop rule: one entry per skin, and a picture for every skin id.
TEST(ShopTableCheckTest, TheShopTableMustMatchTheSkinsAndTheirPictures)
{
    RegisterGameCoreTypes();
    // The process id keeps test processes running at the same time out of each other's folder.
    const auto root = std::filesystem::temp_directory_path() / ("shop-table-" + std::to_string(::getpid()));
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root / "Config");
    std::filesystem::copy(std::string(TUMBLA_CONTENT_DIR) + "/Img", root / "Img");
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // the check reads it. Two entries against six skins cause the first error, and the picture
    // removed below causes the second.
    std::ofstream(root / "Config/GameConfig.json")
        << R"({"type": "GameConfig", "fields": {"shopConfig": [{"itemName": "A"}, {"itemName": "B"}]}})";
    std::filesystem::remove(root / "Img/6.png");
    engine::Resources::SetContentRoot(root);
    const engine::ContentErrors errors = CheckShopTable(engine::Resources::ContentRoot().string());
    // The content root is shared by the whole process. What was loaded from the temporary folder
    // is dropped before the real root returns, so the last check reads the game's own content.
    engine::Resources::UnloadAll();
    engine::Resources::SetContentRoot(TUMBLA_CONTENT_DIR);
    std::filesystem::remove_all(root);
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].message.find("2 shop entries for 6 skins"), std::string::npos);
    EXPECT_NE(errors[1].message.find("Img/6"), std::string::npos);
    EXPECT_TRUE(CheckShopTable(engine::Resources::ContentRoot().string()).empty()) << "the game's own content";
}

// A control under the finger blocks drawing; when it goes away (hidden with its screen), the
// finger may draw again although it never left the control.
TEST_F(ScreensTest, AControlThatVanishesUnderTheFingerLetsDrawingResume)
{
    GameObject& canvas = GameObject::Create("Canvas");
    canvas.AddComponent<engine::Canvas>();
    GameObject& control = GameObject::Create("Control", &canvas.transform());
    auto& rect = control.AddComponent<engine::RectTransform>();
    rect.sizeDelta = {200.0f, 100.0f};
    control.AddComponent<engine::Image>();
    control.AddComponent<CheckPointer>();
    // True means that drawing is allowed, despite the name; the pointer over the control turns it
    // to false.
    CONFIG::isOverUI = true;
    app.RunFrames(1);
    app.runtime.input().Push({engine::InputEvent::Kind::PointerMove, {360, 640}});
    app.RunFrames(1);
    ASSERT_FALSE(CONFIG::isOverUI);
    // No frame runs between hiding the control and the check, so the flag has to be restored by
    // the deactivation itself.
    control.SetActive(false);
    EXPECT_TRUE(CONFIG::isOverUI);
}

// The coins offer over the shop: closing it leaves the shop paused and dimmed.
TEST_F(ScreensTest, TheCoinsOfferOverTheShopKeepsThePause)
{
    ui->commandPopup = &Popup<CommandPopup>("CommandPopup");
    ui->ShowShopPopup();
    ui->ShowCommand();
    // Only the offer is closed, and half a second is enough for its closing animation. The shop
    // beneath still counts as a shown popup, so its pause and the mark must remain.
    ui->commandPopup->ClickButtonClose();
    app.RunSeconds(0.5);
    EXPECT_FALSE(ui->commandPopup->gameObject().activeSelf());
    EXPECT_TRUE(ui->CheckPopupShow());
    EXPECT_FALSE(PlayGate::CanPlay());
    EXPECT_EQ(engine::Time::timeScale, 0.0f);
    EXPECT_TRUE(ui->mark->activeSelf());
}
