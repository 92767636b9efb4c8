/*
 * Drives the game's lists, popups, result panel and navigation through their public calls and
 * checks what they show, store and pay. The objects are built inactive where a screen needs its
 * fields before it wakes, then switched on. Much of what is tested lives in global state: saved
 * preferences, the time scale, the CONFIG switches and the navigation instance. A test that
 * changes a switch or the instance has to put it back itself, or later tests would run with it.
 */
#include "game/hivora/HivoraTestScene.h"

#include "game/core/CONFIG.h"
#include "game/hivora/actors/LevelController.h"
#include "game/hivora/screens/CoinLabel.h"
#include "game/hivora/screens/LevelButton.h"
#include "game/hivora/screens/LevelFindingModeButton.h"
#include "game/hivora/screens/LevelFindingModeSelect.h"
#include "game/hivora/screens/LevelSelect.h"
#include "game/hivora/screens/PopupManager.h"
#include "game/hivora/screens/ResultUIMananger.h"
#include "game/hivora/screens/TestAnimPlayer.h"
#include "game/hivora/screens/UINavigation.h"

#include "engine/content/Resources.h"
#include "engine/core/ObjectApi.h"
#include "engine/core/Transform.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

#include <string>
#include <type_traits>
#include <vector>

using engine::Button;
using engine::GameObject;
using engine::PlayerPrefs;
using engine::Time;

namespace {

GameObject& Child(GameObject& parent, const std::string& name, bool active = true)
{
    GameObject& child = GameObject::Create(name, &parent.transform());
    child.SetActive(active);
    return child;
}

// A level list as the scene builds it, inactive until Open: `slots` buttons under its content,
// each with a label, three stars with their lit child, and a lock or a tick.
template <typename List, typename Slot> struct ListRig
{
    // The root is switched off before the list is added, so nothing under it wakes until Open,
    // when every field is set. A test can therefore still write preferences after the scene exists
    // and have the list read them on opening.
    explicit ListRig(int slots)
    {
        root = &GameObject::Create("List");
        root->SetActive(false);
        list = &root->AddComponent<List>();
        GameObject& content = Child(*root, "Content");
        list->content = &content.transform();
        list->previosButton = &Child(*root, "Prev").AddComponent<Button>();
        list->nextButton = &Child(*root, "Next").AddComponent<Button>();
        for (int i = 0; i < slots; ++i) {
            GameObject& slot = Child(content, "Slot" + std::to_string(i));
            slot.AddComponent<Button>();
            Slot& button = slot.AddComponent<Slot>();
            button.levelNumTxt = &Child(slot, "Number").AddComponent<engine::Text>();
            // Decided at compile time, so each kind of slot needs only the members that its own
            // branch names.
            if constexpr (std::is_same_v<Slot, LevelButton>) {
                for (int s = 0; s < 3; ++s) {
                    GameObject& star = Child(slot, "Star" + std::to_string(s));
                    Child(star, "Lit");
                    button.stars.emplace_back(&star);
                }
                button.lockIcon = &Child(slot, "Lock");
            } else {
                button.tick = &Child(slot, "Tick");
            }
            slots_.push_back(&button);
        }
    }
    void Open() { root->SetActive(true); }

    // Counts the stars whose first child is active. Members of a class template are compiled only
    // when used, so a rig whose slots have no stars is fine as long as nothing calls this.
    int LitStars(int slot) const
    {
        int lit = 0;
        for (const auto& star : slots_[static_cast<size_t>(slot)]->stars)
            lit += star->transform().GetChild(0).gameObject().activeSelf();
        return lit;
    }
    bool Tappable(int slot) const
    {
        // The slot's type depends on a template parameter, so the word template is needed for the
        // < to be read as the start of an argument list.
        return slots_[static_cast<size_t>(slot)]->template GetComponent<Button>()->interactable();
    }

    GameObject* root = nullptr;
    List* list = nullptr;
    std::vector<Slot*> slots_;
};

} // namespace

TEST(HivoraLevelList, OpensOnThePageOfTheCurrentLevelAndHoldsTheGameWhileShown)
{
    struct Case
    {
        int current, page;
    };
    // Six slots a page make 13 / 6 = 2 and 299 / 6 = 49. A current level of 300 would give page
    // 50, one past the end, and must be held at 49.
    for (const Case& c : {Case{0, 0}, Case{13, 2}, Case{299, 49}, Case{300, 49}}) {
        SCOPED_TRACE(c.current);
        HivoraTestScene scene;
        // Saved before Open, since the list picks its page from this value as it opens.
        PlayerPrefs::SetInt("current_level", c.current);
        ListRig<LevelSelect, LevelButton> rig(6);
        rig.Open();
        EXPECT_EQ(rig.list->mPageIndex, c.page);
        EXPECT_EQ(rig.slots_[0]->level, c.page * 6);
        EXPECT_EQ(Time::timeScale, 0.0f);
        // Hiding the list is enough to restart time; no close call is needed.
        rig.root->SetActive(false);
        EXPECT_EQ(Time::timeScale, 1.0f) << "a list that goes away gives the time back";
    }
}

TEST(HivoraLevelList, ShowsStarsAndLocksAndReachesLevelThreeHundred)
{
    HivoraTestScene scene;
    PlayerPrefs::SetInt("level_1", 3);
    PlayerPrefs::SetInt("level_2", 1);
    ListRig<LevelSelect, LevelButton> rig(6);
    rig.Open();
    // Nothing was saved under this key, so a missing value would read as -1. Getting 0 shows that
    // opening the list wrote the entry.
    EXPECT_EQ(PlayerPrefs::GetInt("level_0", -1), 0) << "the first level is always open";
    // Level 0 is open with no stars, and levels 1 and 2 have the 3 and 1 saved above. The
    // remaining three have no entry, which is what locks them.
    const int stars[] = {0, 3, 1, 0, 0, 0};
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(rig.LitStars(i), stars[i]);
        EXPECT_EQ(rig.Tappable(i), i < 3);
        EXPECT_EQ(rig.slots_[static_cast<size_t>(i)]->lockIcon->activeSelf(), i >= 3);
        // Levels count from 0 in the preferences but from 1 on the label.
        EXPECT_EQ(rig.slots_[static_cast<size_t>(i)]->levelNumTxt->text, std::to_string(i + 1));
    }
    EXPECT_FALSE(rig.list->previosButton->interactable());
    // There are 49 steps from the first page to the last, so the 60 taps also try to go beyond the
    // end.
    for (int tap = 0; tap < 60; ++tap)
        rig.list->NextClick();
    EXPECT_EQ(rig.list->mPageIndex, 49);
    // The last slot of page 49 is level 49 * 6 + 5 = 299, shown as 300.
    EXPECT_EQ(rig.slots_[5]->levelNumTxt->text, "300");
    EXPECT_FALSE(rig.list->nextButton->interactable()) << "no page past the last level";
    EXPECT_TRUE(rig.list->previosButton->interactable());

    // The switch is global and is raised only around the refresh, so nothing after it sees it set.
    CONFIG::IS_HACK_LEVEL = true;
    rig.list->CallInit();
    CONFIG::IS_HACK_LEVEL = false;
    EXPECT_TRUE(rig.Tappable(5)) << "the debug switch opens every level";
    // An opened level without a saved result must not show stars it never earned.
    EXPECT_EQ(rig.LitStars(5), 0);
}

// Eight slots a page put 24 entries on the first three pages and leave 6 for the fourth, where the
// last two slots have to be hidden.
TEST(HivoraFindingList, ThirtyEntriesOnFourPagesWithTheSpareSlotsHidden)
{
    HivoraTestScene scene;
    PlayerPrefs::SetInt("level_finding_home", 2);
    PlayerPrefs::SetInt("pass_finding_level", 0);
    ListRig<LevelFindingModeSelect, LevelFindingModeButton> rig(8);
    rig.Open();
    // Unlike the level list above, this one leaves the game's time running.
    EXPECT_EQ(Time::timeScale, 1.0f);
    EXPECT_EQ(rig.slots_[1]->levelNumTxt->text, "LV2");
    for (int i = 0; i < 8; ++i) {
        // The saved 2 opens entries 0 to 2, while the saved pass value of 0 ticks entry 0 alone.
        EXPECT_EQ(rig.Tappable(i), i <= 2) << i;
        EXPECT_EQ(rig.slots_[static_cast<size_t>(i)]->tick->activeSelf(), i == 0) << i;
    }
    for (int tap = 0; tap < 5; ++tap)
        rig.list->NextClick();
    EXPECT_EQ(rig.list->mPageIndex, 3);
    EXPECT_FALSE(rig.list->nextButton->interactable());
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(rig.slots_[static_cast<size_t>(i)]->gameObject().activeSelf(), i < 6) << "slot " << i;
    // Slot 5 of page 3 is entry 3 * 8 + 5 = 29, counted from 1 on the label.
    EXPECT_EQ(rig.slots_[5]->levelNumTxt->text, "LV30");

    // Test mode opens all thirty.
    GameObject& navObject = GameObject::Create("Navigation");
    navObject.SetActive(false);
    auto& nav = navObject.AddComponent<UINavigation>();
    nav.IstestMode = true;
    // The object stays inactive, so the instance is set by hand. It is cleared again at the end
    // because the static pointer would outlive this test's objects.
    UINavigation::Instance = &nav;
    rig.list->CallInit();
    EXPECT_TRUE(rig.Tappable(5));
    UINavigation::Instance = nullptr;
}

TEST(HivoraPopups, AClaimPaysOnceAndIsNeverLostWhenThePopupGoesAway)
{
    HivoraTestScene scene;
    GameObject& root = GameObject::Create("Popup");
    root.SetActive(false);
    auto& popup = root.AddComponent<PopupManager>();
    GameObject& reward = Child(root, "Reward");
    popup.content1 = &reward;
    popup.claimButton = &Child(reward, "Claim");
    Button& claim = popup.claimButton->AddComponent<Button>();
    popup.randomCoinTxt = &Child(reward, "Amount").AddComponent<engine::Text>();
    root.SetActive(true);
    EXPECT_FALSE(reward.activeSelf());

    int paid = 0;
    popup.OnShow(50, [&] { ++paid; });
    EXPECT_EQ(popup.randomCoinTxt->text, "+50");
    popup.ClaimClick();
    // The second tap arrives before any time has passed. It must not queue another payment, so the
    // count after a full second is still 1.
    popup.ClaimClick();
    EXPECT_FALSE(claim.interactable());
    scene.app.RunSeconds(1.0);
    EXPECT_EQ(paid, 1);
    EXPECT_FALSE(reward.activeSelf());

    // Showing the popup again also has to make the claim button tappable, as the first claim left
    // it disabled.
    popup.OnShow(0, [&] { ++paid; });
    EXPECT_EQ(popup.randomCoinTxt->text, "+50") << "no amount leaves the label as it was";
    EXPECT_TRUE(claim.interactable());
    popup.ClaimClick();
    // The popup is destroyed right after the tap, before the payment's delay has run. The callback
    // holds paid by reference, which is valid because the two frames below run inside this scope.
    engine::Destroy(&root);
    scene.app.RunFrames(2);
    EXPECT_EQ(paid, 2) << "a claim cut short still pays";
}

// A background is a whole screen tall: its popup shows it shrunk into the picture's box, shape
// kept, while a pet smaller than its box keeps its native size.
TEST(HivoraPopups, AnUnlockedPictureFitsItsBox)
{
    HivoraTestScene scene;
    engine::Resources::SetContentRoot(TUMBLA_CONTENT_DIR);
    GameObject& root = GameObject::Create("Popup");
    root.SetActive(false);
    auto& popup = root.AddComponent<PopupManager>();
    // Builds one inactive content with a picture of the given box size and stores both in the
    // popup's own fields, which come in by reference.
    auto picture = [&](engine::Ref<GameObject>& content, engine::Ref<engine::Image>& image, engine::Vector2 box) {
        content = &Child(root, "Content", false);
        GameObject& object = Child(*content, "Picture");
        object.AddComponent<engine::RectTransform>().sizeDelta = box;
        image = &object.AddComponent<engine::Image>();
    };
    picture(popup.content3, popup.content3Img, {200.0f, 200.0f});
    picture(popup.content4, popup.content4Img, {300.0f, 200.0f});
    root.SetActive(true);

    popup.ShowContent3(engine::Sprite::Load("Img/Hivora/Pet0"));
    popup.ShowContent4(engine::Sprite::Load("Img/Hivora/Bg0"));
    const engine::Vector2 pet = popup.content3Img->GetComponent<engine::RectTransform>()->sizeDelta;
    const engine::Vector2 bg = popup.content4Img->GetComponent<engine::RectTransform>()->sizeDelta;
    EXPECT_FLOAT_EQ(pet.x, 128.0f);
    EXPECT_FLOAT_EQ(pet.y, 128.0f);
    EXPECT_FLOAT_EQ(bg.y, 200.0f);
    // The box is 300 by 200 and the height is the tighter limit. At 200 high, a picture of 9:16
    // shape is 200 * 9 / 16 = 112.5 wide.
    EXPECT_FLOAT_EQ(bg.x, 112.5f);
    EXPECT_TRUE(popup.content4->activeSelf());
}

TEST(HivoraResult, AWinLightsItsStarsOneByOneAndAPanelHiddenEarlyLightsNone)
{
    struct Case
    {
        int stars;
        bool hideEarly;
        int lit;
    };
    for (const Case& c : {Case{1, false, 1}, Case{3, false, 3}, Case{3, true, 0}}) {
        SCOPED_TRACE(testing::Message() << c.stars << " hide " << c.hideEarly);
        HivoraTestScene scene;
        GameObject& root = GameObject::Create("Result");
        auto& result = root.AddComponent<ResultUIMananger>();
        result.winPanel = &Child(root, "Win");
        result.losePanel = &Child(root, "Lose", false);
        for (int s = 0; s < 3; ++s) {
            GameObject& slot = Child(*result.winPanel, "Slot" + std::to_string(s));
            // The lit child starts switched off, so whatever is counted later was lit by the
            // result panel.
            Child(slot, "Lit", false);
            result.starsObj.emplace_back(&slot);
        }
        auto lit = [&] {
            int n = 0;
            for (const auto& slot : result.starsObj)
                n += slot->transform().GetChild(0).gameObject().activeSelf();
            return n;
        };
        result.Init(true, c.stars);
        EXPECT_FALSE(result.losePanel->activeSelf());
        // Hidden directly after Init with no frame in between, so not even the first star may
        // light, then or later.
        if (c.hideEarly)
            root.SetActive(false);
        scene.app.RunSeconds(0.4);
        EXPECT_EQ(lit(), c.hideEarly ? 0 : 1) << "the first star comes when the pop-in ends";
        // By 2.4 s all the earned stars must be lit; with a single star the count stays at 1.
        scene.app.RunSeconds(2.0);
        EXPECT_EQ(lit(), c.lit);
    }
}

TEST(HivoraNavigation, TheTapGuardLetsGoAfterOneSecondOfRealTimeEvenWithTheGamePaused)
{
    testing_support::HeadlessApp app;
    // This test has no HivoraTestScene, so it brings its own store in memory and takes it out
    // again at the end.
    PlayerPrefs::SetStore(std::make_shared<engine::MemoryPrefsStore>());
    auto& nav = app.Spawn<UINavigation>("Navigation");
    // Gives the navigation its first frames while time still runs normally.
    app.RunSeconds(0.1);
    Time::timeScale = 0.0f;
    nav.mMultiTouch = true;
    // With the scale at 0 the game's clock stands still, so a guard timed by it would never let
    // go. The run is a little over the one second to leave room for frame steps.
    app.RunSeconds(1.05);
    Time::timeScale = 1.0f;
    EXPECT_FALSE(nav.mMultiTouch);
    PlayerPrefs::SetStore(nullptr);
}

TEST(HivoraNavigation, ClearingDataIsForDebugRunsAndKeepsTheTumblaProgress)
{
    HivoraTestScene scene;
    // Next to the keys to be removed stand some that only look similar: levelx begins like
    // level120 but has no number after the word, and must survive.
    for (const char* key : {"pass_level", "current_level", "level_4", "level120", "game_coin", "shop_item_2",
                            "sound_on", "WM_LEVEL", "WB_MONEY", "start_game", "levelx"})
        PlayerPrefs::SetInt(key, 7);
    GameObject& navObject = GameObject::Create("Navigation");
    navObject.SetActive(false);
    auto& nav = navObject.AddComponent<UINavigation>();
    nav.ClearData();
    EXPECT_TRUE(PlayerPrefs::HasKey("pass_level")) << "a shipping run clears nothing";

    // The debug switch is raised for this one call only.
    CONFIG::IS_DEBUG = true;
    nav.ClearData();
    CONFIG::IS_DEBUG = false;
    for (const char* key :
         {"pass_level", "current_level", "level_4", "level120", "game_coin", "shop_item_2", "sound_on"})
        EXPECT_FALSE(PlayerPrefs::HasKey(key)) << key;
    // The default of 0 differs from the stored 7, so a key that was removed would be noticed.
    for (const char* key : {"WM_LEVEL", "WB_MONEY", "start_game", "levelx"})
        EXPECT_EQ(PlayerPrefs::GetInt(key, 0), 7) << key;
}

TEST(HivoraMaintenance, TestAnimPlayerLinksEachTemplatesHint)
{
    HivoraTestScene scene;
    GameObject& row = GameObject::Create("Levels");
    row.SetActive(false);
    auto& player = row.AddComponent<TestAnimPlayer>();
    GameObject& withHint = Child(row, "Level-1");
    auto& controller = withHint.AddComponent<LevelController>();
    GameObject& hint = Child(withHint, "Hint");
    Child(row, "Level-2").AddComponent<LevelController>();
    // Two controllers sit under the row but only the first has a child named Hint, so one link is
    // reported.
    EXPECT_EQ(player.Test(), 1);
    EXPECT_EQ(controller.hint.Get(), &hint);
}

// Past five digits a balance is shown in thousands, millions or billions, never more than it is,
// so even the largest fits a counter's box instead of wrapping out of it.
TEST(HivoraCoins, ABalanceIsShownShortEnoughToFitItsCounter)
{
    // The cases sit on both sides of each change of unit. Amounts are cut and not rounded: 999999
    // gives 999K, as 1000K would claim more than the player has, and the largest int, 2147483647,
    // gives 2B.
    const std::pair<int, const char*> cases[] = {
        {0, "0"},        {99999, "99999"},    {100000, "100K"},   {999999, "999K"},
        {1000000, "1M"}, {999999999, "999M"}, {1000000000, "1B"}, {2147483647, "2B"},
    };
    for (const auto& [balance, shown] : cases)
        EXPECT_EQ(CoinLabel::Format(balance), shown) << balance;
}
