/*
 * Plays the real game content through the adapter, where the other solver tests use a fake. The
 * first test replays stored strokes with known results on one loaded level, and the second runs
 * the search from candidates to robust winner and then plays its answers again. Both load a level
 * before they play, and both rely on a play giving the same result when it is repeated.
 */
#include "TumblaAdapter.h"
#include "Search.h"
#include "StrokeFile.h"

#include <gtest/gtest.h>

#include <fstream>

using solver::Outcome;

namespace {

// A stroke that cannot be read fails the test here but still returns an empty one, since gtest's
// ASSERT macros cannot be used in a function that returns a value.
solver::Stroke Stored(const std::string& file)
{
    std::string error;
    auto stroke = solver::ParseStrokeScript(
        nlohmann::json::parse(std::ifstream(std::filesystem::path(TUMBLA_STROKES_DIR) / file)), error);
    EXPECT_TRUE(stroke) << error;
    return stroke.value_or(solver::Stroke{});
}

} // namespace

TEST(TumblaAdapter, PlaysStoredStrokesToTheirResultOneAfterAnother)
{
    solver::TumblaAdapter adapter(TUMBLA_CONTENT_DIR);
    std::string error;
    ASSERT_TRUE(adapter.Load(4, error)) << error;
    struct Case
    {
        const char* file;
        Outcome outcome;
        double progress;
    };
    const Case cases[] = {
        {"level-4.json", Outcome::Win, 1.0},
        {"level-4-ally.json", Outcome::Lose, 0.0}, // a broken friend loses
        {"level-4.json", Outcome::Win, 1.0},       // nothing of the last play is left over
    };
    for (const Case& c : cases) {
        const solver::PlayResult r = adapter.Play(Stored(c.file), 1);
        EXPECT_EQ(r.outcome, c.outcome) << c.file;
        // Progress may be off by 0.5 either way, so a win has to report at least 0.5 and a loss at
        // most 0.5.
        EXPECT_LE(r.progress, c.progress + 0.5) << c.file;
        EXPECT_GE(r.progress, c.progress - 0.5) << c.file;
    }
    EXPECT_FALSE(adapter.Load(0, error));
    EXPECT_FALSE(adapter.Load(9999, error));
    // The error has to name the level that was asked for.
    EXPECT_NE(error.find("9999"), std::string::npos);
}

// The whole search on the easiest level with a coarse grid: what CI affords of it.
TEST(TumblaAdapter, TheSearchSolvesLevelOneWithATinyBudget)
{
    solver::TumblaAdapter adapter(TUMBLA_CONTENT_DIR);
    std::string error;
    ASSERT_TRUE(adapter.Load(1, error)) << error;
    solver::InlineEvaluator evaluator(adapter);
    solver::SearchOptions options;
    options.grid = {4, 2};
    options.seeds = {1, 2};
    options.jitterVariants = 6;
    options.winnersChecked = 2;
    // No free strokes at all: the winner has to come from the coarse grid of family shapes.
    options.freeBudget = 0;
    const solver::LevelReport report = solver::SolveLevel(
        1, evaluator, adapter.Area(), adapter.Rules(), [&](const solver::Stroke& s) { return adapter.Cost(s); },
        options);
    ASSERT_TRUE(report.solved) << report.reason;
    // Seed 2 is the second of the seeds above, so a winner that passed the robustness test must
    // win from it again.
    EXPECT_EQ(adapter.Play(report.winner->stroke, 2).outcome, Outcome::Win);
    ASSERT_TRUE(report.miss);
    // The miss is replayed from seed 1, the first of the seeds.
    EXPECT_EQ(adapter.Play(report.miss->stroke, 1).outcome, Outcome::Lose);
    EXPECT_GT(report.FamilyWinShare(), 0.0);
}
