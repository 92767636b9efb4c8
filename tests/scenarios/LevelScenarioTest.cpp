#include "ScenarioRun.h"

#include "game/tumbla/GameManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

using scenarios::ScenarioRun;
using scenarios::ScenarioTrace;

namespace fs = std::filesystem;

namespace {

// Every level template of the content folder, by number.
std::vector<int> LevelNumbers()
{
    return ScenarioRun::TemplateNumbers("Level", "Level ");
}

struct LosingStroke
{
    int level;
    std::string file; // "level-4-ally.json": every stored stroke of a level but its winning one
};

std::vector<LosingStroke> LosingStrokes()
{
    std::vector<LosingStroke> strokes;
    const std::regex name(R"(level-(\d+)-[a-z]+\.json)");
    for (const auto& entry : fs::directory_iterator(ScenarioRun::StrokesDir())) {
        std::smatch m;
        const std::string file = entry.path().filename().string();
        if (std::regex_match(file, m, name))
            strokes.push_back({std::stoi(m[1]), file});
    }
    std::sort(strokes.begin(), strokes.end(), [](const auto& a, const auto& b) { return a.file < b.file; });
    return strokes;
}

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

std::string TestName(const std::string& file)
{
    std::string out;
    for (char c : file.substr(0, file.size() - 5))
        out += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return out;
}

} // namespace

TEST(LevelContent, EveryLevelHasAStoredWinningStrokeAndALosingOne)
{
    const std::vector<int> levels = LevelNumbers();
    ASSERT_GE(levels.size(), 8u);
    const std::vector<LosingStroke> losing = LosingStrokes();
    for (int level : levels) {
        EXPECT_TRUE(fs::exists(ScenarioRun::StrokesDir() / ("level-" + std::to_string(level) + ".json")))
            << "Level " << level;
        EXPECT_TRUE(std::any_of(losing.begin(), losing.end(), [&](const auto& s) { return s.level == level; }))
            << "Level " << level;
    }
}

class LevelScenario : public ::testing::TestWithParam<int>
{};

TEST_P(LevelScenario, TheStoredStrokeBreaksEveryEnemyAndWins)
{
    const int level = GetParam();
    ScenarioRun run("win-" + std::to_string(level));
    run.SetPlayLevel(level);
    size_t enemies = 0;
    run.onEvent = [&](const nlohmann::json& e) {
        if (e["type"] == "body_released")
            enemies = Tumbla::GameManager::Instance->listEnemy.size();
    };
    const ScenarioTrace trace = run.PlayStroke("level-" + std::to_string(level) + ".json");

    ASSERT_EQ(trace.exitCode, 0);
    ASSERT_FALSE(trace.First("level_load").is_null());
    EXPECT_EQ(trace.First("level_load")["template"], "Level/Level " + std::to_string(level));
    EXPECT_EQ(trace.Result(), "WIN") << Describe(trace);
    EXPECT_GE(enemies, 1u);
    EXPECT_EQ(trace.Count("enemy_break"), enemies) << Describe(trace);
    EXPECT_EQ(trace.Count("ally_break"), 0u) << Describe(trace);
    EXPECT_EQ(trace.Count("body_released"), 1u);
}

INSTANTIATE_TEST_SUITE_P(EveryLevel, LevelScenario, ::testing::ValuesIn(LevelNumbers()),
                         [](const auto& param) { return "Level" + std::to_string(param.param); });

class MissScenario : public ::testing::TestWithParam<LosingStroke>
{};

// The stored losing strokes: one lands where no enemy is, drops into the basket, or touches a
// friend.
TEST_P(MissScenario, AStrokeThatMissesLoses)
{
    const LosingStroke c = GetParam();
    ScenarioRun run(TestName(c.file));
    run.SetPlayLevel(c.level);
    const ScenarioTrace trace = run.PlayStroke(c.file, 14.0);

    ASSERT_EQ(trace.exitCode, 0);
    EXPECT_EQ(trace.Result(), "LOSE") << Describe(trace);
    EXPECT_EQ(trace.Count("level_result"), 1u);
}

INSTANTIATE_TEST_SUITE_P(EveryLevel, MissScenario, ::testing::ValuesIn(LosingStrokes()),
                         [](const auto& param) { return TestName(param.param.file); });
