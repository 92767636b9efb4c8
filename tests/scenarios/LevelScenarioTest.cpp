#include "ScenarioRun.h"

#include <gtest/gtest.h>

#include <string>

using scenarios::ScenarioRun;
using scenarios::ScenarioTrace;

namespace {

struct LevelCase
{
    int level;
    int enemies; // every one of them must break for the win
};

const LevelCase kLevels[] = {{1, 1}, {2, 3}, {3, 1}, {4, 2}, {5, 1}, {6, 2}, {7, 2}, {8, 3}};

std::string Describe(const ScenarioTrace& trace)
{
    std::string out;
    for (const auto& e : trace.events) {
        const std::string type = e["type"];
        if (type != "dot" && type != "script")
            out += e.dump() + "\n";
    }
    return out;
}

} // namespace

class LevelScenario : public ::testing::TestWithParam<LevelCase>
{};

TEST_P(LevelScenario, TheStoredStrokeBreaksEveryEnemyAndWins)
{
    const LevelCase c = GetParam();
    ScenarioRun run("win-" + std::to_string(c.level));
    run.SetPlayLevel(c.level);
    const ScenarioTrace trace = run.PlayStroke("level-" + std::to_string(c.level) + ".json");

    ASSERT_EQ(trace.exitCode, 0);
    ASSERT_FALSE(trace.First("level_load").is_null());
    EXPECT_EQ(trace.First("level_load")["template"], "Level/Level " + std::to_string(c.level));
    EXPECT_EQ(trace.Result(), "WIN") << Describe(trace);
    EXPECT_EQ(trace.Count("enemy_break"), static_cast<size_t>(c.enemies)) << Describe(trace);
    EXPECT_EQ(trace.Count("ally_break"), 0u) << Describe(trace);
    EXPECT_EQ(trace.Count("body_released"), 1u);
}

INSTANTIATE_TEST_SUITE_P(EveryLevel, LevelScenario, ::testing::ValuesIn(kLevels),
                         [](const auto& param) { return "Level" + std::to_string(param.param.level); });

struct MissCase
{
    int level;
    const char* stroke;
};

class MissScenario : public ::testing::TestWithParam<MissCase>
{};

// Each level's stored losing stroke: it lands where no enemy is, drops into the basket,
// or touches a friend.
TEST_P(MissScenario, AStrokeThatMissesLoses)
{
    const MissCase c = GetParam();
    ScenarioRun run("miss-" + std::to_string(c.level));
    run.SetPlayLevel(c.level);
    const ScenarioTrace trace = run.PlayStroke(c.stroke, 14.0);

    ASSERT_EQ(trace.exitCode, 0);
    EXPECT_EQ(trace.Result(), "LOSE") << Describe(trace);
    EXPECT_EQ(trace.Count("level_result"), 1u);
}

INSTANTIATE_TEST_SUITE_P(EveryLevel, MissScenario,
                         ::testing::Values(MissCase{1, "level-1-miss.json"}, MissCase{2, "level-2-miss.json"},
                                           MissCase{3, "level-3-miss.json"}, MissCase{4, "level-4-ally.json"},
                                           MissCase{5, "level-5-miss.json"}, MissCase{6, "level-6-miss.json"},
                                           MissCase{7, "level-7-basket.json"}, MissCase{8, "level-8-ally.json"}),
                         [](const auto& param) { return "Level" + std::to_string(param.param.level); });
