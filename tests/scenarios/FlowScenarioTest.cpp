/*
 * Plays whole levels from scripted pointer input and judges them by the trace of JSON events the
 * game leaves: dots, breaks, results and level loads. A test creates a run, sets the level and
 * preferences, and then calls Play or PlayStroke. Before that it can install onEvent, to look at
 * live objects at the moment of an event, and stopWhen, to end the run on a chosen one. Expected
 * delays are read from the game's own configuration, so tuning those values does not break the
 * tests.
 */
#include "ScenarioRun.h"

#include "game/tumbla/flow/GameManager.h"

#include "engine/content/JsonReader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/physics3d/Rigidbody.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

using scenarios::ScenarioRun;
using scenarios::ScenarioTrace;
using json = nlohmann::json;

namespace {

// The timings of the configuration asset the scene plays with.
const json& Config()
{
    // The file is read and parsed once, on first use, and kept for the whole process. A parse
    // failure is therefore reported in the test that happens to ask first.
    static const json config = [] {
        std::ifstream in(std::string(TUMBLA_CONTENT_DIR) + "/Config/GameConfig.json");
        std::stringstream text;
        text << in.rdbuf();
        json doc;
        std::string error;
        EXPECT_TRUE(engine::JsonReader::Parse(text.str(), doc, error)) << error;
        return doc["fields"];
    }();
    return config;
}
double TimeLaugh()
{
    return Config()["timeLaugh"].get<double>();
}
double TimeCheckEndGame(int level)
{
    // Levels count from 1 and the array from 0, so level 1 reads entry 0. The level must be at
    // least 1.
    return Config()["timeCheckEndGame"][level - 1].get<double>();
}

// Returns null when there is no game manager, no first dot or no rigidbody on it, so callers test
// the result before using it.
engine::Rigidbody* DotBody()
{
    auto* game = Tumbla::GameManager::Instance.Get();
    engine::Transform* start = game ? game->startCircle.Get() : nullptr;
    return start ? start->gameObject().GetComponent<engine::Rigidbody>() : nullptr;
}

// Builds one script step for a stroke through the given world points, each written as an [x, y]
// pair.
json Stroke(double t, std::vector<std::pair<double, double>> points, double duration)
{
    json world = json::array();
    for (auto [x, y] : points)
        world.push_back({x, y});
    return {{"t", t}, {"action", "stroke"}, {"world", world}, {"duration", duration}};
}

// The dots of each body the game started, in order: a body starts at the dot numbered 0.
std::vector<std::vector<json>> Bodies(const ScenarioTrace& trace)
{
    std::vector<std::vector<json>> bodies;
    for (const auto& e : trace.Of("dot")) {
        // The dot numbers restart at 0 with each body, so the indices 0, 0, 1, 2 give one body of
        // one dot and one of three. The empty check keeps back() valid if the first dot were not
        // numbered 0.
        if (e["index"] == 0 || bodies.empty())
            bodies.emplace_back();
        bodies.back().push_back(e);
    }
    return bodies;
}

} // namespace

TEST(FlowScenario, ATapDiscardsItsDotAndTheNextStrokeStartsAFreshBody)
{
    ScenarioRun run("tap");
    run.SetPlayLevel(1);
    // The reference turns empty once its object is destroyed, so it can tell whether the tap's dot
    // is gone without keeping it alive.
    engine::Ref<engine::Transform> tapDot;
    int bodiesStarted = 0;
    bool tapDotGoneAtSecondBody = false;
    run.onEvent = [&](const json& e) {
        if (e["type"] != "dot" || e["index"] != 0)
            return;
        // The first body's dot is remembered as it is laid. When the second body starts, that dot
        // must already have been destroyed, not merely be waiting for it.
        if (++bodiesStarted == 1)
            tapDot = Tumbla::GameManager::Instance->startCircle;
        else
            tapDotGoneAtSecondBody = !tapDot;
    };
    const json script = json::array({
        {{"t", 0.3}, {"action", "press"}, {"world", {2.0, 1.0}}},
        {{"t", 0.4}, {"action", "release"}},
        Stroke(1.0, {{-2.4, 1}, {-1.6, 1.1}, {-0.8, 1.1}, {0.05, 1}, {0.05, 1}, {0.05, 1}}, 0.6),
    });
    const ScenarioTrace trace = run.Play(script);

    ASSERT_EQ(trace.Count("stroke_start"), 2u);
    const auto bodies = Bodies(trace);
    ASSERT_EQ(bodies.size(), 2u);
    ASSERT_EQ(bodies[0].size(), 1u); // the tap laid only its first dot
    EXPECT_NEAR(bodies[0][0]["x"].get<double>(), 2.0, 0.05);
    EXPECT_TRUE(tapDotGoneAtSecondBody);
    ASSERT_EQ(trace.Count("body_released"), 1u);
    // Only one body is released, and its dot count equals that of the second group, so the tap's
    // dot was not carried over into the stroke.
    EXPECT_EQ(trace.First("body_released")["dots"].get<size_t>(), bodies[1].size());
    EXPECT_EQ(trace.Result(), "WIN");
}

TEST(FlowScenario, ALongJumpLaysEvenlySpacedDotsOnTheStraightLine)
{
    ScenarioRun run("jump");
    run.SetPlayLevel(1);
    const engine::Vector3 from{-3.0f, 3.0f, 0.0f};
    const engine::Vector3 to{2.0f, 0.5f, 0.0f};
    // The pointer covers the whole distance in 0.05 seconds, so the game has to fill in the dots
    // between two distant positions itself.
    const json script = json::array({
        {{"t", 0.3}, {"action", "press"}, {"world", {from.x, from.y}}},
        {{"t", 0.35}, {"action", "move"}, {"world", {to.x, to.y}}},
        {{"t", 1.0}, {"action", "release"}},
    });
    // Only the laid dots matter here, so the run ends at the release, before the level is decided.
    run.stopWhen = [](const json& e) { return e["type"] == "body_released"; };
    const ScenarioTrace trace = run.Play(script);

    const std::vector<json> dots = trace.Of("dot");
    const float length = (to - from).magnitude();
    // The line is about 5.59 long; at 0.2 per dot that is 27 whole steps, and one less is allowed,
    // so at least 26 dots are needed.
    ASSERT_GE(dots.size(), static_cast<size_t>(length / 0.2f) - 1);
    const engine::Vector3 dir = (to - from).normalized();
    for (size_t i = 0; i < dots.size(); ++i) {
        const engine::Vector3 p{dots[i]["x"].get<float>(), dots[i]["y"].get<float>(), 0.0f};
        const engine::Vector3 off = p - from;
        // The cross product with a unit direction is the distance of the dot from the line, so no
        // dot may stray more than 0.02 from it.
        EXPECT_NEAR(off.x * dir.y - off.y * dir.x, 0.0f, 0.02f) << "dot " << i << " leaves the line";
        if (i > 0) {
            const engine::Vector3 q{dots[i - 1]["x"].get<float>(), dots[i - 1]["y"].get<float>(), 0.0f};
            EXPECT_NEAR((p - q).magnitude(), 0.2f, 1e-3f) << "dot " << i;
        }
    }
}

TEST(FlowScenario, TheLastEnemyWinsAtOnceWhileTheBodyStillMoves)
{
    ScenarioRun run("moving-win");
    run.SetPlayLevel(7);
    bool movingAtLastBreak = false;
    run.onEvent = [&](const json& e) {
        if (e["type"] == "enemy_break")
            if (engine::Rigidbody* body = DotBody())
                movingAtLastBreak = !body->IsSleeping() && body->velocity().magnitude() > 0.05f;
    };
    const ScenarioTrace trace = run.PlayStroke("level-7.json");

    ASSERT_EQ(trace.Result(), "WIN");
    EXPECT_TRUE(movingAtLastBreak);
    const double lastBreak = trace.Of("enemy_break").back()["time"].get<double>();
    // The emoji comes 0.5 s after the win, the win screen TimeLaugh after that.
    EXPECT_NEAR(trace.TimeOf("level_result") - lastBreak, 0.5 + TimeLaugh(), 0.05);
}

TEST(FlowScenario, AnAllyHitLosesAtOnce)
{
    ScenarioRun run("ally");
    run.SetPlayLevel(4);
    const ScenarioTrace trace = run.PlayStroke("level-4-ally.json");

    ASSERT_EQ(trace.Result(), "LOSE");
    const json allyBreak = trace.First("ally_break");
    ASSERT_FALSE(allyBreak.is_null());
    bool lostInTheSameFrame = false;
    // The loss is logged as "on lose"; comparing frame numbers shows that it came in the very
    // frame of the ally's break, which a tolerance in seconds could not prove.
    for (const auto& e : trace.Of("log"))
        lostInTheSameFrame |= e["message"] == "on lose" && e["frame"] == allyBreak["frame"];
    EXPECT_TRUE(lostInTheSameFrame);
    // Unlike a win, a loss has no extra half second before the laugh time starts.
    EXPECT_NEAR(trace.TimeOf("level_result") - allyBreak["time"].get<double>(), TimeLaugh(), 0.05);
    EXPECT_EQ(trace.Count("enemy_break"), 0u);
}

// One missed stroke and whether the body's coming to rest is expected to end the level before the
// timer does.
struct RestCase
{
    int level;
    const char* stroke;
    bool restEndsTheLevel;
};

// GoogleTest finds this function through the namespace of RestCase and uses it to name the case in
// a failure message, so it must stay in the same namespace as the struct.
void PrintTo(const RestCase& c, std::ostream* os)
{
    *os << "level " << c.level << ", " << c.stroke
        << (c.restEndsTheLevel ? ", rest ends it" : ", rest does not end it");
}

class RestScenario : public ::testing::TestWithParam<RestCase>
{};

// Level 5 carries a NoCheckVelocity marker: a body that has come to rest there does not end
// the level; the end-check timer does. Level 1 has none: rest ends it soon after the body stops.
TEST_P(RestScenario, TheBodyAtRestEndsTheLevelUnlessItCarriesNoCheckVelocity)
{
    const RestCase c = GetParam();
    ScenarioRun run("rest-" + std::to_string(c.level));
    run.SetPlayLevel(c.level);
    // Read when the result arrives. On level 5 it proves that the body was asleep and the level
    // still waited for its timer, so the late end was not caused by a body that kept moving.
    bool asleepAtResult = false;
    run.onEvent = [&](const json& e) {
        if (e["type"] == "level_result")
            if (engine::Rigidbody* body = DotBody())
                asleepAtResult = body->IsSleeping();
    };
    const ScenarioTrace trace = run.PlayStroke(c.stroke, 14.0);

    ASSERT_EQ(trace.Result(), "LOSE");
    EXPECT_TRUE(asleepAtResult);
    const double afterRelease = trace.TimeOf("level_result") - trace.TimeOf("body_released");
    const double byTimer = TimeCheckEndGame(c.level) + TimeLaugh();
    // Ending by rest has to beat the timer by more than a second, so the two ways of ending cannot
    // be confused. Without it the result must come within 0.1 seconds of the timer plus the laugh
    // time.
    if (c.restEndsTheLevel)
        EXPECT_LT(afterRelease, byTimer - 1.0);
    else
        EXPECT_NEAR(afterRelease, byTimer, 0.1);
}

INSTANTIATE_TEST_SUITE_P(Levels, RestScenario,
                         ::testing::Values(RestCase{1, "level-1-miss.json", true},
                                           RestCase{5, "level-5-miss.json", false}),
                         [](const auto& param) { return "Level" + std::to_string(param.param.level); });

TEST(FlowScenario, AfterAWinTheNextLevelLoads)
{
    ScenarioRun run("next");
    run.SetPlayLevel(3);
    run.SetPref("WM_LEVEL", 3);
    // The next level loads only after the result, so the run must not stop there. It ends at a
    // level_load after frame 1, which leaves out the load at the start.
    run.stopAtResult = false;
    run.stopWhen = [](const json& e) { return e["type"] == "level_load" && e["frame"].get<int>() > 1; };
    // The win screen waits for the player, so the script also clicks its collect button at 9
    // seconds.
    const ScenarioTrace trace = run.Play(ScenarioRun::StrokeWithClicks("level-3.json", {{9.0, "BtnCollect"}}), 14.0);

    ASSERT_EQ(trace.Result(), "WIN");
    const std::vector<json> loads = trace.Of("level_load");
    ASSERT_EQ(loads.size(), 2u);
    EXPECT_EQ(loads[1]["template"], "Level/Level 4");
    EXPECT_GT(loads[1]["time"].get<double>(), trace.TimeOf("level_result"));
}

// The parameter is the seed for the random choice of the next template.
class PastTheLastLevel : public ::testing::TestWithParam<uint32_t>
{};

// Past level 90 the counter goes on and the template is drawn from 2..90, never the one just
// played; templates this build does not have fall back to the nearest one below.
TEST_P(PastTheLastLevel, NextLevelCountsOnAndReplaysARandomEarlierTemplate)
{
    ScenarioRun run("past90-" + std::to_string(GetParam()));
    // The counter and the template in play are separate values: the player is at 90 while template
    // 5 is on screen. A win must raise the first to 91 and draw a new value for the second.
    run.SetPref("WM_LEVEL", 90);
    run.SetPref("WM_RATE", 1);
    run.SetPlayLevel(5);
    run.SetSeed(GetParam());
    run.stopAtResult = false;
    run.stopWhen = [](const json& e) { return e["type"] == "level_load" && e["frame"].get<int>() > 1; };
    const ScenarioTrace trace = run.Play(ScenarioRun::StrokeWithClicks("level-5.json", {{9.0, "BtnCollect"}}), 14.0);

    ASSERT_EQ(trace.Result(), "WIN");
    int stored = 0;
    int played = 0;
    // Both keys may be written more than once during the run; the loop keeps the last value of
    // each, which is what remains stored.
    for (const auto& e : trace.Of("pref_set")) {
        if (e["key"] == "WM_LEVEL")
            stored = e["value"];
        if (e["key"] == "WM_PLAY_LEVEL")
            played = e["value"];
    }
    EXPECT_EQ(stored, 91);
    EXPECT_GE(played, 2);
    EXPECT_LE(played, 90);
    EXPECT_NE(played, 5);
    const std::vector<json> loads = trace.Of("level_load");
    ASSERT_EQ(loads.size(), 2u);
    EXPECT_EQ(loads[1]["playLevel"], played);
    // Repeats the fallback against the content folder: if the drawn number has no level file, it
    // steps down until one exists. With 40 drawn and 39 the nearest file below, the expected
    // template is 39.
    int kept = played;
    while (kept > 1 &&
           !std::filesystem::exists(std::string(TUMBLA_CONTENT_DIR) + "/Level/Level " + std::to_string(kept) + ".json"))
        --kept;
    EXPECT_EQ(loads[1]["template"], "Level/Level " + std::to_string(kept));
}

// Several seeds make the draw land on different numbers, but the range and the ban on repeating
// template 5 are tested only for these four.
INSTANTIATE_TEST_SUITE_P(Seeds, PastTheLastLevel, ::testing::Values(1u, 2u, 3u, 4u));
