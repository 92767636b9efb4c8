#include "ScenarioRun.h"

#include <gtest/gtest.h>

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
}
