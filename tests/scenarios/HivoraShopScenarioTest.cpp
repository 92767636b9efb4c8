#include "ScenarioRun.h"

#include "game/hivora/actors/Player.h"
#include "game/hivora/screens/BackgroundView.h"
#include "game/hivora/screens/SoundController.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectApi.h"
#include "engine/core/Transform.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

using scenarios::ScenarioRun;
using scenarios::ScenarioTrace;
using json = nlohmann::json;

namespace {

using Clicks = std::vector<std::pair<double, std::string>>;

json ClickScript(const Clicks& clicks)
{
    json script = json::array();
    for (const auto& [t, target] : clicks)
        script.push_back({{"t", t}, {"action", "click"}, {"target", target}});
    return script;
}

// The Hivora scene at level 1 with `coins`; nothing is drawn, so the level waits.
void HivoraWith(ScenarioRun& run, int coins)
{
    run.SetScene("Hivora");
    run.SetPref("pass_level", 0);
    run.SetPref("game_coin", coins);
}

std::optional<int> LastPref(const ScenarioTrace& trace, const std::string& key)
{
    std::optional<int> value;
    for (const json& e : trace.Of("pref_set"))
        if (e["key"] == key && e["value"].is_number_integer())
            value = e["value"].get<int>();
    return value;
}

std::vector<bool> Clicked(const ScenarioTrace& trace)
{
    std::vector<bool> clicked;
    for (const json& e : trace.Of("script"))
        if (e["action"] == "click")
            clicked.push_back(e["clicked"].get<bool>());
    return clicked;
}

} // namespace

// A draw pays 200 once, unlocks one locked item of the open tab and selects it; a second tap
// while it runs, a balance short of the price, and a tab with nothing locked start none.
TEST(HivoraShop, ARandomUnlockAtTheExactPriceLeavesZeroAndSelectsTheNewItem)
{
    struct Case
    {
        const char* name;
        const char* tab; // clicked before the draw; "" stays on the pets
        int coins;
        std::vector<int> owned; // skins owned before the run
        const char* key;        // the ownership prefix of the tab
        const char* select;     // the choice of the tab
        bool buys;
        int only = -1; // the one item the draw can give
    };
    const Case cases[] = {
        {"skin", "", 200, {}, "shop_item_", "game_skin", true},
        {"bg", "ShopTabBg", 200, {}, "shop_bg_", "game_bg", true},
        {"one-locked", "", 200, {0, 1, 2, 3, 5}, "shop_item_", "game_skin", true, 4},
        {"short", "", 199, {}, "shop_item_", "game_skin", false},
        {"nothing-locked", "", 5000, {0, 1, 2, 3, 4, 5}, "shop_item_", "game_skin", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScenarioRun run(std::string("shop-draw-") + c.name);
        HivoraWith(run, c.coins);
        for (int i : c.owned)
            run.SetPref("shop_item_" + std::to_string(i), 1);
        Clicks clicks{{1.0, "ButtonShop"}};
        if (*c.tab)
            clicks.push_back({1.5, c.tab});
        clicks.push_back({2.0, "ShopBtnUnlock"});
        clicks.push_back({2.05, "ShopBtnUnlock"});
        const ScenarioTrace trace = run.Play(ClickScript(clicks), 8.5);

        const std::vector<json> coins = trace.Of("coins");
        const std::vector<bool> clicked = Clicked(trace);
        ASSERT_EQ(clicked.size(), clicks.size());
        EXPECT_EQ(clicked[clicked.size() - 2], c.buys) << "the button is offered only when a draw can buy";
        EXPECT_FALSE(clicked.back()) << "a second tap during the draw";
        if (!c.buys) {
            EXPECT_TRUE(coins.empty());
            continue;
        }
        ASSERT_EQ(coins.size(), 1u);
        EXPECT_EQ(coins[0]["before"], 200);
        EXPECT_EQ(coins[0]["after"], 0);
        EXPECT_EQ(LastPref(trace, "game_coin"), 0);
        const json unlock = trace.First("shop_unlock");
        ASSERT_FALSE(unlock.is_null());
        const int won = unlock["index"];
        EXPECT_NE(won, 0) << "item 0 is owned from the start";
        if (c.only >= 0) {
            EXPECT_EQ(won, c.only);
        }
        EXPECT_EQ(LastPref(trace, c.key + std::to_string(won)), 1);
        EXPECT_EQ(LastPref(trace, c.select), won);
        const json popup = trace.First("popup");
        ASSERT_FALSE(popup.is_null());
        EXPECT_EQ(popup["popup"], std::string(c.key) == "shop_bg_" ? "background" : "skin");
    }
}

// The 50 coins are paid once, when the network reports the video watched: tapping the button
// twice asks for one video, tapping the claim twice flies the coins once, and closing the shop
// before the claim (or before the video ends) loses nothing; a claim after the shop closed only
// takes the popup away.
TEST(HivoraShop, AVideoPaysFiftyExactlyOnce)
{
    struct Case
    {
        const char* name;
        Clicks after; // what the player does once the video was asked for at 2.0
        std::vector<bool> clicked;
    };
    const Case cases[] = {
        {"claim-twice",
         {{2.05, "ShopBtnAds"}, {9.0, "ButtonClaim"}, {9.05, "ButtonClaim"}},
         {true, true, false, true, false}},
        {"closed-before-claim", {{9.0, "ShopBtnClose"}, {10.0, "ButtonClaim"}}, {true, true, true, true}},
        {"closed-during-video", {{2.5, "ShopBtnClose"}}, {true, true, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScenarioRun run(std::string("shop-ad-") + c.name);
        HivoraWith(run, 30);
        Clicks clicks{{1.0, "ButtonShop"}, {2.0, "ShopBtnAds"}};
        clicks.insert(clicks.end(), c.after.begin(), c.after.end());
        const ScenarioTrace trace = run.Play(ClickScript(clicks), 12.0);

        EXPECT_EQ(Clicked(trace), c.clicked);
        EXPECT_EQ(trace.Count("ad_request"), 1u);
        const std::vector<json> coins = trace.Of("coins");
        ASSERT_EQ(coins.size(), 1u);
        EXPECT_EQ(coins[0]["reason"], "hivora_ad");
        EXPECT_EQ(coins[0]["before"], 30);
        EXPECT_EQ(coins[0]["after"], 80);
        EXPECT_EQ(LastPref(trace, "game_coin"), 80);
        const json popup = trace.First("popup");
        if (std::string(c.name) != "closed-during-video") {
            ASSERT_FALSE(popup.is_null());
            EXPECT_EQ(popup["popup"], "reward");
            EXPECT_EQ(popup["amount"], 50);
        } else {
            EXPECT_TRUE(popup.is_null()) << "no reward popup over a closed shop";
        }
    }
}

// Every guarded button of the shop and the settings takes the first of two quick taps only.
TEST(HivoraShop, GuardedButtonsIgnoreADoubleTap)
{
    struct Case
    {
        const char* name;
        Clicks clicks;
        std::vector<bool> clicked;
        const char* screen; // the panel that must open exactly once
    };
    const Case cases[] = {
        {"open-shop", {{1.0, "ButtonShop"}, {1.05, "ButtonShop"}}, {true, true}, "HIVORA_SHOP"},
        {"close-shop",
         {{1.0, "ButtonShop"}, {2.0, "ShopBtnClose"}, {2.05, "ShopBtnClose"}},
         {true, true, false},
         "HIVORA_SHOP"},
        {"open-settings", {{1.0, "ButtonSetting"}, {1.05, "ButtonSetting"}}, {true, true}, "HIVORA_SETTING"},
        {"close-settings",
         {{1.0, "ButtonSetting"}, {2.0, "SettingClose"}, {2.02, "SettingClose"}},
         {true, true, false},
         "HIVORA_SETTING"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScenarioRun run(std::string("guard-") + c.name);
        HivoraWith(run, 0);
        const ScenarioTrace trace = run.Play(ClickScript(c.clicks), 3.0);
        EXPECT_EQ(Clicked(trace), c.clicked);
        size_t opened = 0;
        for (const json& e : trace.Of("screen"))
            opened += e["code"] == c.screen && e["show"] == true;
        EXPECT_EQ(opened, 1u);
    }
}

// Music off, vibration off: the next launch reads them back, and the music stays silent.
TEST(HivoraSettings, TheSwitchesAreKeptAcrossARestart)
{
    ScenarioRun run("settings-restart");
    HivoraWith(run, 0);
    const ScenarioTrace first = run.Play(
        ClickScript({{1.0, "ButtonSetting"}, {1.5, "SettingMusic"}, {1.7, "SettingVibrate"}, {2.0, "SettingClose"}}),
        3.0);
    EXPECT_EQ(LastPref(first, "music_on"), 0);
    EXPECT_EQ(LastPref(first, "vibrate_on"), 0);

    bool checked = false;
    run.onEvent = [&](const json& e) {
        if (checked || e["type"] != "script")
            return;
        checked = true;
        SoundController* sound = SoundController::Instance.Get();
        ASSERT_NE(sound, nullptr);
        EXPECT_FALSE(sound->OnMusic);
        EXPECT_TRUE(sound->OnSound);
        EXPECT_EQ(sound->BackgroundSound->volume, 0.0f);
        EXPECT_EQ(engine::PlayerPrefs::GetInt("vibrate_on", -1), 0);
    };
    const ScenarioTrace second = run.Play(ClickScript({{1.0, "ButtonSetting"}}), 1.5);
    EXPECT_TRUE(checked);
    EXPECT_FALSE(LastPref(second, "music_on").has_value()) << "opening the panel again writes nothing";
}

// The pets wear the skin picked in the shop and the play screen shows the picked background;
// a pick the content does not have falls back to the first of each.
TEST(HivoraShop, WhatIsBoughtIsSeenInPlay)
{
    struct Case
    {
        int skin, bg;
        const char* skinName;
        int bgShown;
    };
    for (const Case& c : {Case{3, 2, "PetSkin3(Clone)", 2}, Case{9, 7, "PetSkin(Clone)", 0}}) {
        SCOPED_TRACE(c.skin);
        ScenarioRun run("shop-seen-" + std::to_string(c.skin));
        HivoraWith(run, 0);
        run.SetPref("game_skin", c.skin);
        run.SetPref("game_bg", c.bg);
        bool checked = false;
        run.onEvent = [&](const json& e) {
            if (checked || e["type"] != "script")
                return;
            checked = true;
            std::vector<Player*> pets = engine::FindObjectsOfType<Player>();
            ASSERT_FALSE(pets.empty());
            for (Player* pet : pets)
                EXPECT_NE(pet->transform().Find(c.skinName), nullptr);
            auto* background = engine::FindObjectOfType<BackgroundView>();
            ASSERT_NE(background, nullptr);
            EXPECT_EQ(background->view->sprite, background->bgList[static_cast<size_t>(c.bgShown)]);
        };
        run.Play(ClickScript({{0.5, "ButtonSetting"}}), 1.0);
        EXPECT_TRUE(checked);
    }
}

// An owned item is picked for free; a locked one changes nothing.
TEST(HivoraShop, TappingAnOwnedItemSelectsItAndALockedOneDoesNothing)
{
    ScenarioRun run("shop-pick");
    HivoraWith(run, 0);
    run.SetPref("shop_item_3", 1);
    run.SetPref("shop_bg_2", 1);
    const ScenarioTrace trace = run.Play(ClickScript({{1.0, "ButtonShop"},
                                                      {1.5, "ShopSkin3"},
                                                      {1.7, "ShopSkin4"},
                                                      {1.9, "ShopTabBg"},
                                                      {2.1, "ShopBg1"},
                                                      {2.3, "ShopBg2"}}),
                                         3.0);
    EXPECT_EQ(LastPref(trace, "game_skin"), 3);
    EXPECT_EQ(LastPref(trace, "game_bg"), 2);
    EXPECT_EQ(trace.Count("shop_select"), 2u);
    EXPECT_TRUE(trace.Of("coins").empty());
}

// The coin counters of the play screen and the home view show the balance as it changes,
// whoever changes it: a win's coins on the play screen, a video's on the home view.
TEST(HivoraShop, TheCoinCountersFollowTheBalance)
{
    auto shown = [](const char* path) {
        engine::GameObject* canvas = engine::GameObject::Find("Canvas");
        engine::Transform* label = canvas ? canvas->transform().Find(path) : nullptr;
        engine::Text* text = label ? label->gameObject().GetComponent<engine::Text>() : nullptr;
        return text ? text->text : std::string("(none)");
    };
    auto balance = [] { return std::to_string(engine::PlayerPrefs::GetInt("game_coin", 0)); };

    ScenarioRun win("coins-win");
    HivoraWith(win, 30);
    win.stopAtResult = false;
    std::vector<std::string> onPlay;
    win.onEvent = [&](const json& e) {
        if (e["type"] == "result_panel")
            onPlay = {shown("GamePlay/Coins/CoinText"), balance()};
    };
    win.stopWhen = [](const json& e) { return e["type"] == "result_panel"; };
    win.PlayStroke("hivora-level-1.json", 14.0);
    ASSERT_EQ(onPlay.size(), 2u);
    EXPECT_NE(onPlay[1], "30") << "a win pays";
    EXPECT_EQ(onPlay[0], onPlay[1]);

    ScenarioRun video("coins-video");
    HivoraWith(video, 30);
    video.stopAtResult = false;
    std::string onHome;
    video.onEvent = [&](const json& e) {
        if (e["type"] == "hivora_panel" && e["panel"] == "Home" && e["show"] == true)
            onHome = shown("Home/HomeCoins/CoinText");
    };
    video.Play(ClickScript({{1.0, "ButtonShop"},
                            {2.0, "ShopBtnAds"},
                            {9.0, "ButtonClaim"},
                            {11.0, "ShopBtnClose"},
                            {12.0, "ButtonHome"}}),
               13.0);
    EXPECT_EQ(onHome, "80");
}

// The reward popup is drawn over the shop, so a finger on its claim button takes the claim
// rather than whatever of the shop lies beneath.
TEST(HivoraShop, TheRewardPopupTakesATapOverTheShop)
{
    ScenarioRun run("shop-ad-tap");
    HivoraWith(run, 30);
    json script = ClickScript({{1.0, "ButtonShop"}, {2.0, "ShopBtnAds"}});
    const json claim = {360, 510}; // the claim button's centre on the 720 x 1280 screen
    script.push_back({{"t", 9.0}, {"action", "press"}, {"screen", claim}});
    script.push_back({{"t", 9.05}, {"action", "release"}, {"screen", claim}});
    const ScenarioTrace trace = run.Play(script, 10.0);
    ASSERT_EQ(trace.Count("popup"), 1u);
    EXPECT_EQ(trace.Count("popup_claim"), 1u);
    EXPECT_EQ(LastPref(trace, "game_coin"), 80);
}
