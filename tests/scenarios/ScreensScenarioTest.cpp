#include "ScenarioRun.h"

#include "game/tumbla/flow/GameManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>

using scenarios::ScenarioRun;
using scenarios::ScenarioTrace;
using json = nlohmann::json;

namespace {

// The last value the run stored under `key`; nullopt when it wrote none (or deleted it last).
std::optional<int> LastPref(const ScenarioTrace& trace, const std::string& key)
{
    std::optional<int> value;
    for (const json& e : trace.events) {
        if (e["type"] == "pref_set" && e["key"] == key && e["value"].is_number_integer())
            value = e["value"].get<int>();
        if (e["type"] == "pref_delete" && e["key"] == key)
            value.reset();
    }
    return value;
}

std::vector<std::string> Screens(const ScenarioTrace& trace)
{
    std::vector<std::string> codes;
    for (const json& e : trace.Of("screen"))
        if (e["show"] == true)
            codes.push_back(e["code"]);
    return codes;
}

bool StopAtSecondLoad(const json& e)
{
    return e["type"] == "level_load" && e["frame"].get<int>() > 1;
}

} // namespace

// Home, a winning stroke, the win screen, the collect, the next level: the coins arrive once,
// with the flying-coin effect, and the level advances once.
TEST(ScreensScenario, WinCollectPaysTheCoinsAndLoadsTheNextLevel)
{
    struct Case
    {
        const char* button;
        int coins;
        const char* reason;
    };
    for (const Case& c : {Case{"BtnCollect", 150, "win"}, Case{"BtnDouble", 200, "win_double"}}) {
        SCOPED_TRACE(c.button);
        ScenarioRun run(std::string("collect-") + c.button);
        run.stopAtResult = false;
        run.stopWhen = StopAtSecondLoad;
        // A second tap while the coins fly must not pay twice.
        const ScenarioTrace trace =
            run.Play(ScenarioRun::StrokeWithClicks("level-1.json", {{6.0, c.button}, {6.1, "BtnCollect"}}), 20.0);

        ASSERT_EQ(trace.Result(), "WIN");
        const std::vector<std::string> screens = Screens(trace);
        ASSERT_GE(screens.size(), 3u);
        EXPECT_EQ(screens[0], "HOME");
        EXPECT_EQ(screens[1], "WIN");
        const std::vector<json> coins = trace.Of("coins");
        ASSERT_EQ(coins.size(), 1u);
        EXPECT_EQ(coins[0]["before"], 100);
        EXPECT_EQ(coins[0]["after"], c.coins);
        EXPECT_EQ(coins[0]["reason"], c.reason);
        EXPECT_EQ(LastPref(trace, "WM_LEVEL"), 2);
        EXPECT_EQ(LastPref(trace, "WM_PENDING_COINS"), std::nullopt);
        const std::vector<json> loads = trace.Of("level_load");
        ASSERT_EQ(loads.size(), 2u);
        EXPECT_EQ(loads[1]["level"], 2);
    }
}

// A run that ends on the win screen keeps the new level, and the next start pays the coins.
TEST(ScreensScenario, CoinsOfAWinSurviveARunEndedOnTheWinScreen)
{
    ScenarioRun run("killed-on-win");
    run.stopAtResult = false;
    run.stopWhen = [](const json& e) { return e["type"] == "screen" && e["code"] == "WIN"; };
    const ScenarioTrace first = run.PlayStroke("level-1.json");
    ASSERT_EQ(first.Result(), "WIN");
    EXPECT_EQ(LastPref(first, "WM_PENDING_COINS"), 50);
    EXPECT_TRUE(first.Of("coins").empty());

    run.stopWhen = nullptr;
    const ScenarioTrace second = run.Play(json::array(), 1.0);
    const std::vector<json> coins = second.Of("coins");
    ASSERT_EQ(coins.size(), 1u);
    EXPECT_EQ(coins[0]["reason"], "pending");
    EXPECT_EQ(coins[0]["after"], 150);
    EXPECT_EQ(second.First("level_load")["level"], 2);

    const ScenarioTrace third = run.Play(json::array(), 1.0);
    EXPECT_TRUE(third.Of("coins").empty());
}

// A lost level fades the defeat picture in and plays the same level again, coins untouched.
TEST(ScreensScenario, LoseFadesAndReplaysTheSameLevel)
{
    ScenarioRun run("lose");
    run.stopAtResult = false;
    run.stopWhen = StopAtSecondLoad;
    const ScenarioTrace trace = run.PlayStroke("level-1-miss.json", 20.0);
    ASSERT_EQ(trace.Result(), "LOSE");
    EXPECT_EQ(Screens(trace)[1], "LOSE");
    const std::vector<json> loads = trace.Of("level_load");
    ASSERT_EQ(loads.size(), 2u);
    EXPECT_EQ(loads[1]["level"], 1);
    EXPECT_TRUE(trace.Of("coins").empty());
}

// Skip pays with a rewarded advertisement and moves on exactly one level, however often tapped.
TEST(ScreensScenario, SkipMovesOnOneLevelEvenWhenTappedTwice)
{
    ScenarioRun run("skip");
    run.stopAtResult = false;
    run.stopWhen = StopAtSecondLoad;
    const json script = json::array({{{"t", 2.5}, {"action", "click"}, {"target", "BtnSkip"}},
                                     {{"t", 2.55}, {"action", "click"}, {"target", "BtnSkip"}}});
    const ScenarioTrace trace = run.Play(script, 12.0);
    EXPECT_EQ(trace.Count("skip"), 1u);
    EXPECT_EQ(LastPref(trace, "WM_LEVEL"), 2);
    const std::vector<json> loads = trace.Of("level_load");
    ASSERT_EQ(loads.size(), 2u);
    EXPECT_EQ(loads[1]["level"], 2);
}

// Every tenth level offers a skin over the win screen; taking it makes it owned and moves the
// offer on; the coins are collected after.
TEST(ScreensScenario, TheRewardScreenOffersTheNextSkinAtLevelTen)
{
    ScenarioRun run("reward");
    run.SetPref("WM_LEVEL", 10);
    run.SetPref("WM_RATE", 1);
    run.SetPlayLevel(1);
    run.stopAtResult = false;
    run.stopWhen = StopAtSecondLoad;
    const ScenarioTrace trace =
        run.Play(ScenarioRun::StrokeWithClicks("level-1.json",
                                               {{4.5, "BtnCollect"}, {7.0, "BtnRewardAds"}, {16.0, "BtnCollect"}}),
                 24.0);
    ASSERT_EQ(trace.Result(), "WIN");
    const std::vector<std::string> screens = Screens(trace);
    ASSERT_GE(screens.size(), 4u);
    EXPECT_EQ(screens[1], "WIN");
    EXPECT_EQ(screens[2], "REWARD");
    EXPECT_EQ(screens[3], "WIN");
    const json offered = trace.First("skin");
    ASSERT_FALSE(offered.is_null());
    EXPECT_EQ(offered["id"], 2);
    EXPECT_EQ(LastPref(trace, "WM_SKIN_UNLOCK"), 3);
    EXPECT_EQ(trace.Count("coins"), 1u) << "the early tap at 4.5 s is blocked while the offer is pending";
    EXPECT_EQ(LastPref(trace, "WM_LEVEL"), 11);
    EXPECT_EQ(trace.Count("level_load"), 2u);
}

// The shop buys a skin the coins reach and puts it on; the next level's dots wear it.
TEST(ScreensScenario, ShopBuysAndEquipsASkin)
{
    ScenarioRun run("shop");
    run.SetPref("WB_MONEY", 600);
    const json script = json::array({{{"t", 0.5}, {"action", "click"}, {"target", "BtnShop"}},
                                     {{"t", 1.0}, {"action", "click"}, {"target", "ShopItem3"}},
                                     {{"t", 1.2}, {"action", "click"}, {"target", "ShopItem6"}},
                                     {{"t", 2.0}, {"action", "click"}, {"target", "BtnCommandClose"}},
                                     {{"t", 2.5}, {"action", "click"}, {"target", "BtnShopClose"}}});
    const ScenarioTrace trace = run.Play(script, 3.5);
    const std::vector<json> coins = trace.Of("coins");
    ASSERT_EQ(coins.size(), 1u);
    EXPECT_EQ(coins[0]["after"], 100);
    EXPECT_EQ(LastPref(trace, "WM_SKIN_PLAYER"), 3);
    const std::vector<std::string> screens = Screens(trace);
    EXPECT_NE(std::find(screens.begin(), screens.end(), "COMMAND"), screens.end()) << "skin 6 is too dear";

    // The next level's dots wear the skin's material.
    std::vector<std::string> materials;
    run.onEvent = [&](const json& e) {
        if (e["type"] != "body_released")
            return;
        Tumbla::GameManager* game = Tumbla::GameManager::Instance.Get();
        if (!game || !game->startCircle)
            return;
        for (auto* renderer : game->startCircle->gameObject().GetComponentsInChildren<engine::MeshRenderer>())
            if (renderer->sharedMaterial)
                materials.push_back(renderer->sharedMaterial->name);
    };
    const ScenarioTrace next = run.PlayStroke("level-1.json");
    EXPECT_EQ(next.Result(), "WIN");
    ASSERT_FALSE(materials.empty());
    for (const std::string& name : materials)
        EXPECT_EQ(name, "Dot_Lime");
}

// Two free hints, then one for a rewarded advertisement; the count never goes below 0.
TEST(ScreensScenario, TwoFreeHintsThenARewardedOne)
{
    ScenarioRun run("hints");
    run.SetPlayLevel(3);
    const json click = {{"action", "click"}, {"target", "BtnHint"}};
    json script = json::array();
    for (double t : {2.0, 2.5, 3.0}) {
        json c = click;
        c["t"] = t;
        script.push_back(c);
    }
    const ScenarioTrace trace = run.Play(script, 10.0);
    EXPECT_EQ(trace.Count("hint"), 3u);
    EXPECT_EQ(LastPref(trace, "TUMBLA_HINT"), 0);
    size_t rewarded = 0;
    for (const json& e : trace.Of("ad_request"))
        rewarded += e["placement"] == "hint";
    EXPECT_EQ(rewarded, 1u);
}

// A tutorial plays by itself and offers no paid hint.
TEST(ScreensScenario, TutorialLevelsPlayTheirHintAtOnce)
{
    for (const auto& [level, kind] : std::vector<std::pair<int, std::string>>{{1, "TUTORIAL"}, {2, "TUTORIAL_CLICK"}}) {
        ScenarioRun run("tutorial-" + std::to_string(level));
        run.SetPlayLevel(level);
        const ScenarioTrace trace =
            run.Play(json::array({{{"t", 0.5}, {"action", "click"}, {"target", "BtnHint"}}}), 1.0);
        ASSERT_EQ(trace.Count("hint"), 1u);
        EXPECT_EQ(trace.First("hint")["kind"], kind);
        EXPECT_EQ(trace.Of("script")[0]["clicked"], false) << "the hint button is hidden";
    }
}

// The rating prompt opens once, after winning level 2; a star hands over to the review, and the
// return from it shows no resume advertisement.
TEST(ScreensScenario, TheRatingPromptOpensOnceAfterLevelTwo)
{
    ScenarioRun run("rate");
    run.SetPref("WM_LEVEL", 2);
    run.SetPlayLevel(2);
    run.stopAtResult = false;
    // The player leaves for the review sheet and comes back.
    json script = ScenarioRun::StrokeWithClicks("level-2.json", {{8.0, "Star5"}});
    script.push_back({{"t", 8.1}, {"action", "focus"}, {"value", false}});
    script.push_back({{"t", 9.5}, {"action", "focus"}, {"value", true}});
    const ScenarioTrace trace = run.Play(script, 12.0);
    ASSERT_EQ(trace.Result(), "WIN");
    const std::vector<std::string> screens = Screens(trace);
    ASSERT_EQ(screens.size(), 4u);
    EXPECT_EQ(screens[1], "WIN");
    EXPECT_EQ(screens[2], "RATE");
    EXPECT_EQ(screens[3], "WIN") << "back on the win screen after the review";
    ASSERT_EQ(trace.Count("resume_check"), 1u);
    EXPECT_EQ(trace.First("resume_check")["skipped"], true);
    EXPECT_EQ(trace.First("resume_check")["shown"], false);
    EXPECT_EQ(LastPref(trace, "WM_RATE"), 1);
    for (const json& e : trace.Of("ad_request"))
        EXPECT_FALSE(e.value("resume", false)) << e.dump();

    ScenarioRun later("rate-later");
    later.SetPref("WM_LEVEL", 3);
    later.SetPref("WM_RATE", 1);
    later.SetPlayLevel(3);
    later.stopAtResult = false;
    const ScenarioTrace again = later.Play(ScenarioRun::StrokeWithClicks("level-3.json", {}), 9.0);
    const std::vector<std::string> next = Screens(again);
    EXPECT_EQ(std::count(next.begin(), next.end(), "RATE"), 0);
}

// A win at "ads_local_show" (3) or above asks for the interstitial behind its overlay; below, not.
// The medium rectangle shows only in front of the win and lose screens.
TEST(ScreensScenario, InterstitialsFromTheThresholdAndTheMediumRectangleOnResultsOnly)
{
    struct Case
    {
        int level;
        const char* stroke;
        bool inter;
    };
    for (const Case& c :
         {Case{2, "level-2.json", false}, Case{3, "level-3.json", true}, Case{3, "level-3-miss.json", false}}) {
        SCOPED_TRACE(c.stroke);
        ScenarioRun run(std::string("inter-") + c.stroke);
        run.SetPref("WM_LEVEL", c.level);
        run.SetPref("WM_RATE", 1);
        run.SetPref("ads_interval", 0);
        run.SetPlayLevel(c.level);
        run.stopAtResult = false;
        run.stopWhen = StopAtSecondLoad;
        const ScenarioTrace trace = run.Play(ScenarioRun::StrokeWithClicks(c.stroke, {}), 16.0);
        size_t overlays = 0;
        for (const json& e : trace.Of("inter_loading"))
            overlays += e["shown"] == true;
        EXPECT_EQ(overlays, c.inter ? 1u : 0u);
        std::string screen = "HOME";
        size_t shown = 0;
        for (const json& e : trace.events) {
            if (e["type"] == "screen" && e["show"] == true)
                screen = e["code"];
            if (e["type"] == "ad_mrec" && e["show"] == true) {
                ++shown;
                EXPECT_TRUE(screen == "WIN" || screen == "LOSE") << screen;
            }
        }
        EXPECT_GE(shown, 1u);
    }
}

// Settings are stored as they change and hold in the next run: vibration off stays off.
TEST(ScreensScenario, SettingsHoldAcrossARestart)
{
    ScenarioRun run("settings");
    const json script = json::array({{{"t", 0.3}, {"action", "click"}, {"target", "BtnSetting"}},
                                     {{"t", 0.6}, {"action", "click"}, {"target", "ToggleSound"}},
                                     {{"t", 0.8}, {"action", "click"}, {"target", "ToggleVibrate"}},
                                     {{"t", 1.0}, {"action", "click"}, {"target", "BtnSettingClose"}}});
    const ScenarioTrace first = run.Play(script, 1.5);
    EXPECT_EQ(LastPref(first, "WM_SOUND"), 0);
    EXPECT_EQ(LastPref(first, "WM_VIBRATE"), 0);
    EXPECT_EQ(first.Of("setting").size(), 2u);

    const ScenarioTrace second = run.PlayStroke("level-1.json", 3.0);
    for (const json& e : second.Of("log"))
        EXPECT_EQ(e["message"].get<std::string>().find("Vibrate:"), std::string::npos) << e["message"];
}

// Replay at the early levels restarts at once; the mode button stays until its scene exists.
TEST(ScreensScenario, ReplayRestartsEarlyLevelsAndTheModeButtonWaitsForItsScene)
{
    ScenarioRun run("replay");
    run.stopAtResult = false;
    run.stopWhen = StopAtSecondLoad;
    const ScenarioTrace trace =
        run.Play(json::array({{{"t", 0.5}, {"action", "click"}, {"target", "BtnReplay"}}}), 3.0);
    ASSERT_EQ(trace.Count("level_load"), 2u);
    EXPECT_LT(trace.Of("level_load")[1]["time"].get<double>(), 0.6);

    ScenarioRun later("mode");
    later.SetPref("WM_LEVEL", 5);
    later.SetPlayLevel(5);
    const ScenarioTrace mode = later.Play(json::array({{{"t", 0.5}, {"action", "click"}, {"target", "BtnMode"}}}), 1.0);
    EXPECT_EQ(mode.Of("script")[0]["clicked"], true);
    EXPECT_EQ(LastPref(mode, "click_new"), 1);
    EXPECT_EQ(mode.Count("level_load"), 1u);
}
