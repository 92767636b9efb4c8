#include "ScenarioRun.h"

#include "app/FunnelReport.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

using scenarios::ScenarioRun;
using scenarios::ScenarioTrace;
using json = nlohmann::json;

namespace {

constexpr int kLevels = 10;
constexpr int kDoubledLevel = 4;
// Level 6 is skipped through the rewarded skip, so the run also pays for a skip; the other nine
// are won with their stored strokes.
constexpr int kSkippedLevel = 6;
// Each level's time on the run's clock, from its load: the stored stroke, the win, the overlay
// and an interstitial's card, then the collect.
constexpr double kCollectAfter = 12.0;
// From the collect to the next level's load: the flying coins.
constexpr double kLoadAfterCollect = 1.0;
// The doubled collect waits for the rewarded card to close by itself.
constexpr double kDoubleExtra = 6.0;

// Ten levels in a row, each with its stored winning stroke shifted to the level's load, and the
// win screen's buttons: the rating prompt after level 2, the skin offer at level 10 declined.
json TenLevelScript()
{
    json script = json::array();
    double load = 0.0;
    for (int level = 1; level <= kLevels; ++level) {
        if (level == kSkippedLevel) {
            script.push_back({{"t", load + 1.0}, {"action", "click"}, {"target", "BtnSkip"}});
            load += 10.0;
            continue;
        }
        std::ifstream stored(ScenarioRun::StrokesDir() / ("level-" + std::to_string(level) + ".json"));
        for (json action : json::parse(stored)) {
            action["t"] = load + action["t"].get<double>();
            script.push_back(action);
        }
        auto click = [&](double after, const char* target) {
            script.push_back({{"t", load + after}, {"action", "click"}, {"target", target}});
        };
        if (level == 2)
            click(6.0, "BtnRateNo");
        if (level == 10)
            click(7.0, "BtnRewardNo");
        // The first interstitial waits for the player to close it.
        if (level == 3)
            script.push_back({{"t", load + 11.0}, {"action", "ad_close"}});
        click(kCollectAfter, level == kDoubledLevel ? "BtnDouble" : "BtnCollect");
        load += kCollectAfter + kLoadAfterCollect + (level == kDoubledLevel ? kDoubleExtra : 0.0);
    }
    return script;
}

} // namespace

// A new player who has started the game plays levels 1 to 10 in one run: every level but the
// skipped one is won and collected once, interstitials show from "ads_local_show" on, one collect is doubled through a
// rewarded advertisement, and the advertisement funnel keeps its rules throughout.
TEST(TenLevelsScenario, TenLevelsInARowWithInterstitialsAndOneDoubledCollect)
{
    ScenarioRun run("ten-levels");
    run.SetPref("start_game", 1);
    run.SetSdkSim(
        json::parse(R"({"mediation": {"interstitial": {"show": [{"close": "player"}, {"close": "auto"}]}}})"));
    run.stopAtResult = false;
    run.stopWhen = [](const json& e) { return e["type"] == "level_load" && e["level"] == kLevels + 1; };
    const ScenarioTrace trace = run.Play(TenLevelScript(), 160.0);

    std::vector<int> played;
    for (int level = 1; level <= kLevels; ++level)
        if (level != kSkippedLevel)
            played.push_back(level);
    const std::vector<json> results = trace.Of("level_result");
    ASSERT_EQ(results.size(), played.size());
    for (size_t i = 0; i < played.size(); ++i) {
        EXPECT_EQ(results[i]["result"], "WIN") << "level " << played[i];
        EXPECT_EQ(results[i]["level"], played[i]);
    }
    ASSERT_EQ(trace.Count("skip"), 1u);
    EXPECT_EQ(trace.First("skip")["level"], kSkippedLevel);
    ASSERT_EQ(trace.Of("level_load").back()["level"], kLevels + 1);

    // No interstitial is asked for before the win of the "ads_local_show" level (3).
    int won = 0;
    size_t interstitials = 0;
    for (const json& e : trace.events) {
        if (e["type"] == "level_result")
            won = e["level"];
        if (e["type"] == "ad_request" && e["format"] == "interstitial") {
            EXPECT_GE(won, 3) << e.dump();
        }
        if (e["type"] == "ad_show" && e["format"] == "interstitial" && e["state"] == "displayed")
            ++interstitials;
    }
    EXPECT_GE(interstitials, 1u);
    // One reward for the doubled coins, one for the skip.
    const std::vector<json> rewards = trace.Of("reward_granted");
    ASSERT_EQ(rewards.size(), 2u);
    EXPECT_EQ(rewards[0]["placement"], "double_coins");
    EXPECT_EQ(rewards[1]["placement"], "skip");

    const std::vector<json> coins = trace.Of("coins");
    ASSERT_EQ(coins.size(), played.size());
    int expected = 100;
    for (size_t i = 0; i < played.size(); ++i) {
        const bool doubled = played[i] == kDoubledLevel;
        EXPECT_EQ(coins[i]["before"], expected);
        expected += doubled ? 100 : 50;
        EXPECT_EQ(coins[i]["after"], expected);
        EXPECT_EQ(coins[i]["reason"], doubled ? "win_double" : "win");
    }

    const app::FunnelReport funnel = app::FunnelReport::FromEvents(trace.events);
    std::ostringstream printed;
    funnel.Print(printed);
    EXPECT_TRUE(funnel.breaches.empty()) << printed.str();
    EXPECT_GE(funnel.formats.at("interstitial").displayed, 1);
    EXPECT_EQ(funnel.formats.at("rewarded").rewarded, 2);
}
