/*
 * Plays stored strokes through whole levels and judges each run by the events in its trace. The
 * cases come from disk: level numbers from the content templates, losing strokes from the names in
 * the strokes folder, so a new file becomes a new case without a change here. The lists are built
 * before a test body runs, and the name helpers turn each entry into a test name GoogleTest
 * accepts. Winning strokes are played as stored and slightly shifted, losing ones only as stored.
 */
#include "ScenarioRun.h"

#include "game/tumbla/flow/GameManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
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

// The level is kept beside the file name because the run needs the number for SetPlayLevel, while
// the name both finds the stroke and labels the test.
struct LosingStroke
{
    int level;
    std::string file; // "level-4-ally.json": every stored stroke of a level but its winning one
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// LosingStroke. Without it a failing case would print the raw bytes of the struct.
void PrintTo(const LosingStroke& stroke, std::ostream* os)
{
    *os << "level " << stroke.level << ", " << stroke.file;
}

// The file name alone tells a losing stroke from a winning one. "level-4-ally.json" matches and
// gives level 4; "level-4.json" has no second part and is skipped, as is a suffix with capitals or
// digits.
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
    // A directory is listed in no specified order, so sorting keeps the order of the cases stable.
    // The order is that of text: "level-10-..." comes before "level-4-...".
    std::sort(strokes.begin(), strokes.end(), [](const auto& a, const auto& b) { return a.file < b.file; });
    return strokes;
}

// Builds the text shown when a check fails, one event per line; the "dot" and "script" events are
// left out of it.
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

// The stored winning stroke of `level`, every world point (taps included) moved by (dx, dy).
nlohmann::json Shifted(int level, double dx, double dy)
{
    // If the file is missing, parse throws on the unreadable stream, so the case fails instead of
    // playing an empty script.
    std::ifstream in(ScenarioRun::StrokesDir() / ("level-" + std::to_string(level) + ".json"));
    nlohmann::json script = nlohmann::json::parse(in);
    for (nlohmann::json& action : script) {
        if (!action.contains("world"))
            continue;
        // "world" holds either one point, [x, y], or a list of points, [[x, y], ...]. The size
        // alone can't tell them apart, since a stroke of two points also has size 2; a number in
        // first place marks the single point.
        nlohmann::json& world = action["world"];
        if (world.size() == 2 && world[0].is_number()) {
            world = {world[0].get<double>() + dx, world[1].get<double>() + dy};
            continue;
        }
        for (nlohmann::json& p : world)
            p = {p[0].get<double>() + dx, p[1].get<double>() + dy};
    }
    return script;
}

// One case of the shifted suite: the level and the offset, in world units, added to its winning
// stroke.
struct Shift
{
    int level;
    double dx;
    double dy;
};

std::vector<Shift> Shifts()
{
    // Four cases per level, moving one axis at a time, so 8 levels give 32 cases.
    std::vector<Shift> out;
    for (int level : LevelNumbers())
        for (auto [dx, dy] : {std::pair{0.2, 0.0}, {-0.2, 0.0}, {0.0, 0.2}, {0.0, -0.2}})
            out.push_back({level, dx, dy});
    return out;
}

std::string ShiftName(const Shift& s)
{
    // Only the sign goes into the name, because a test name can't hold the '-' or '.' of -0.2.
    // Level 3 moved by (-0.2, 0) becomes "Level3_XMinus_Y0". A second distance in Shifts() would
    // give duplicate names, which GoogleTest rejects.
    auto part = [](double v) { return std::string(v > 0 ? "Plus" : v < 0 ? "Minus" : "0"); };
    return "Level" + std::to_string(s.level) + "_X" + part(s.dx) + "_Y" + part(s.dy);
}

// Cuts the five characters of ".json" and replaces what a test name can't hold:
// "level-4-ally.json" becomes "level_4_ally". The name must be at least five characters long,
// which the pattern in LosingStrokes ensures.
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
    // An empty or wrong content folder would make the loop below pass without checking a level, so
    // a minimum is required first.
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
    // The enemies are counted from the live GameManager when the body is released, and the total
    // is later compared with the breaks in the trace. The callback writes to a local by reference,
    // so `enemies` must outlive the run.
    run.onEvent = [&](const nlohmann::json& e) {
        if (e["type"] == "body_released")
            enemies = Tumbla::GameManager::Instance->listEnemy.size();
    };
    const ScenarioTrace trace = run.PlayStroke("level-" + std::to_string(level) + ".json");

    ASSERT_EQ(trace.exitCode, 0);
    ASSERT_FALSE(trace.First("level_load").is_null());
    EXPECT_EQ(trace.First("level_load")["template"], "Level/Level " + std::to_string(level));
    EXPECT_EQ(trace.Result(), "WIN") << Describe(trace);
    // Without this, a level with no enemies counted would satisfy the next check with 0 equal to
    // 0.
    EXPECT_GE(enemies, 1u);
    EXPECT_EQ(trace.Count("enemy_break"), enemies) << Describe(trace);
    EXPECT_EQ(trace.Count("ally_break"), 0u) << Describe(trace);
    EXPECT_EQ(trace.Count("body_released"), 1u);
}

// A player far into the game sees every button of the home view (the mode button only shows past
// the early levels); the winning stroke must not run over any of them, or the player could never
// draw it.
TEST_P(LevelScenario, TheStoredStrokeWinsWithEveryHomeButtonShown)
{
    const int level = GetParam();
    ScenarioRun run("home-" + std::to_string(level));
    run.SetPref("WM_LEVEL", 50);
    run.SetPlayLevel(level);
    const ScenarioTrace trace = run.PlayStroke("level-" + std::to_string(level) + ".json");
    ASSERT_EQ(trace.exitCode, 0);
    EXPECT_EQ(trace.Result(), "WIN") << Describe(trace);
}

INSTANTIATE_TEST_SUITE_P(EveryLevel, LevelScenario, ::testing::ValuesIn(LevelNumbers()),
                         [](const auto& param) { return "Level" + std::to_string(param.param); });

class ShiftedScenario : public ::testing::TestWithParam<Shift>
{};

// A stroke 0.2 off the stored one, either way in x or y, still wins: no level is a pixel puzzle.
TEST_P(ShiftedScenario, AStrokeALittleOffStillWins)
{
    const Shift s = GetParam();
    ScenarioRun run(ShiftName(s));
    run.SetPlayLevel(s.level);
    const ScenarioTrace trace = run.Play(Shifted(s.level, s.dx, s.dy));
    ASSERT_EQ(trace.exitCode, 0);
    EXPECT_EQ(trace.Result(), "WIN") << Describe(trace);
}

INSTANTIATE_TEST_SUITE_P(EveryLevel, ShiftedScenario, ::testing::ValuesIn(Shifts()),
                         [](const auto& param) { return ShiftName(param.param); });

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
    // The result must also be reported once only, not repeated after the loss.
    EXPECT_EQ(trace.Count("level_result"), 1u);
}

INSTANTIATE_TEST_SUITE_P(EveryLevel, MissScenario, ::testing::ValuesIn(LosingStrokes()),
                         [](const auto& param) { return TestName(param.param.file); });
