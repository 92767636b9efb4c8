/*
 * Tests the search for a winning stroke and the robustness test that a winner has to pass. The
 * search runs against a fake adapter whose targets, winning seeds and allowed place are set by
 * each test, so what wins is known beforehand. The robustness test is also taken apart: the list
 * of trials is checked without playing it, the verdict is checked on hand-written results, and
 * TestStroke then joins both for a stroke that the search did not find.
 */
#include "Search.h"
#include "FakeAdapter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

using solver::Outcome;
using solvertest::FakeAdapter;

namespace {

// The adapter stays with the caller, so a test can compare its count of plays with the report
// afterwards.
solver::LevelReport Solve(FakeAdapter& adapter, const solver::SearchOptions& options = {})
{
    solver::InlineEvaluator evaluator(adapter);
    return solver::SolveLevel(
        1, evaluator, adapter.Area(), adapter.Rules(), [&](const solver::Stroke& s) { return adapter.Cost(s); },
        options);
}

// Looks at the stroke's points only, not at the lines between them; a point exactly at the radius
// counts as reaching.
bool Reaches(const solver::Stroke& stroke, solver::Point at, double radius)
{
    for (const solver::Point& p : stroke.points)
        if (std::hypot(p.x - at.x, p.y - at.y) <= radius)
            return true;
    return false;
}

} // namespace

TEST(Search, AnEasyLevelIsSolvedByTheCheapestRobustFamilyStrokeAndGetsAMiss)
{
    FakeAdapter adapter({{{0.0, 0.0}, 0.9}});
    const solver::LevelReport report = Solve(adapter);

    ASSERT_TRUE(report.solved) << report.reason;
    ASSERT_TRUE(report.winner);
    EXPECT_EQ(report.winner->family, "drop"); // the shortest shape that reaches the target
    EXPECT_GE(report.jitterWinShare, 0.8);
    EXPECT_GT(report.FamilyWinShare(), 0.0);
    // A share below 1 means that some family strokes lost.
    EXPECT_LT(report.FamilyWinShare(), 1.0);
    // The plays spent on testing robustness count too, not just those of the search itself.
    EXPECT_EQ(report.plays, adapter.plays);
    ASSERT_TRUE(report.miss);
    EXPECT_FALSE(Reaches(report.miss->stroke, {0.0, 0.0}, 0.9));
    EXPECT_TRUE(report.reason.empty());
}

TEST(Search, FragileWinnersDoNotCount)
{
    struct Case
    {
        const char* name;
        FakeAdapter::Target target;
        std::set<uint32_t> winningSeeds;
        const char* reason;
        // An upper bound, so 1.0 asks nothing; only the needle's eye is expected to lose jittered
        // copies.
        double mostJitterShare;
        // Left empty, the place does not limit where a stroke may win.
        std::optional<FakeAdapter::Target> place;
    };
    const Case cases[] = {
        // Jitter of 0.2 takes almost every copy off a target this small.
        {"a needle's eye", {{-0.5, 0.15}, 0.06}, {}, "none robust: the best wins", 0.8, {}},
        {"a lucky seed", {{0.0, 0.0}, 0.9}, {1}, "the best loses from another seed", 1.0, {}},
        // Jitter barely moves a stroke's middle; moved whole by 0.2, it leaves the place.
        {"only where drawn", {{0.0, 0.0}, 0.9}, {}, "of its shifted ones", 1.0, {{{0.0, 0.0}, 0.19}}},
    };
    for (const Case& c : cases) {
        FakeAdapter adapter({c.target}, c.winningSeeds);
        adapter.place = c.place;
        solver::SearchOptions options;
        // Family shapes already win these levels as drawn, so a small free budget is enough and
        // keeps the test short.
        options.freeBudget = 64;
        const solver::LevelReport report = Solve(adapter, options);
        EXPECT_FALSE(report.solved) << c.name;
        EXPECT_NE(report.reason.find(c.reason), std::string::npos) << c.name << ": " << report.reason;
        EXPECT_TRUE(report.winner) << c.name; // the best fragile one, for the report
        EXPECT_LE(report.jitterWinShare, c.mostJitterShare) << c.name;
    }
}

TEST(Search, TheFreeSearchReachesWhatNoFamilyShapeDoes)
{
    // Two far corners at once: no family stroke is that long in that direction.
    FakeAdapter adapter({{{-3.3, -3.0}, 0.6}, {{3.0, 3.3}, 0.6}});
    // The targets' centres are about 8.91 apart, and their radii take off 1.2, so a stroke
    // touching both must span at least 7.7.
    solver::SearchOptions options;
    options.freeBudget = 3000;
    const solver::LevelReport report = Solve(adapter, options);

    EXPECT_EQ(report.familyWins, 0);
    ASSERT_TRUE(report.solved) << report.reason;
    EXPECT_EQ(report.winner->family, "free");
    // The last term is 8 * 14 * 100 = 11200 plays, so the whole search may take at most 14200
    // plays more than there are family candidates.
    EXPECT_LE(report.plays, report.familyCandidates + 3000 + 8L * (2 + 12) * 100);
}

TEST(Search, ALevelNothingWinsSaysHowCloseItCame)
{
    // Targets of radius 0.05 that lie about 11 apart leave 32 free strokes no real chance, so the
    // report has no winner at all, not even a fragile one.
    FakeAdapter adapter({{{-3.9, -3.9}, 0.05}, {{3.9, 3.9}, 0.05}});
    solver::SearchOptions options;
    options.freeBudget = 32;
    const solver::LevelReport report = Solve(adapter, options);

    EXPECT_FALSE(report.solved);
    EXPECT_FALSE(report.winner);
    EXPECT_NE(report.reason.find("no stroke tried wins"), std::string::npos) << report.reason;
}

TEST(Robustness, TheWinnerIsPlayedFromEveryOtherSeedThenJitteredFromTheFirst)
{
    solver::SearchOptions options;
    options.seeds = {4, 5, 6};
    options.jitterVariants = 5;
    const solver::Stroke winner{{{0, 0}, {1, 1}, {2, 0}}, 0.5};
    // The 11 passed here is not the number of trials. That is 2 other seeds + 5 jittered copies +
    // 4 shifts, which also happens to be 11; the same argument gives 7 trials below once the shift
    // is off.
    const std::vector<solver::Trial> trials = solver::RobustnessTrials(3, winner, {-4, 4, -4, 4}, options, 11);

    ASSERT_EQ(trials.size(), 11u);
    EXPECT_EQ(trials[0].seed, 5u);
    EXPECT_EQ(trials[1].seed, 6u);
    for (const solver::Trial& t : trials)
        EXPECT_EQ(t.level, 3);
    // Trials 0 and 1 are the other seeds, 2 to 6 the jittered copies and 7 to 10 the shifts.
    // Jittered copies go back to the first seed, 4, so that only the stroke differs from the
    // winning play.
    for (size_t i = 2; i < 7; ++i) {
        EXPECT_EQ(trials[i].seed, 4u);
        ASSERT_EQ(trials[i].stroke.points.size(), winner.points.size());
        bool moved = false;
        for (size_t p = 0; p < winner.points.size(); ++p) {
            // Jitter is bounded on each axis by itself, so a point may end up as far as 0.28 away
            // diagonally.
            EXPECT_LE(std::abs(trials[i].stroke.points[p].x - winner.points[p].x), 0.2 + 1e-9);
            EXPECT_LE(std::abs(trials[i].stroke.points[p].y - winner.points[p].y), 0.2 + 1e-9);
            moved = moved || trials[i].stroke.points[p].x != winner.points[p].x;
        }
        EXPECT_TRUE(moved);
    }
    // Then the whole stroke moved each way, unclamped, as the scenario tests move it.
    const solver::Point shifts[] = {{0.2, 0.0}, {-0.2, 0.0}, {0.0, 0.2}, {0.0, -0.2}};
    for (size_t i = 0; i < 4; ++i) {
        // 7 skips the two seeds and the five jittered copies; it has to follow if either count
        // above changes.
        const solver::Trial& t = trials[7 + i];
        EXPECT_EQ(t.seed, 4u);
        ASSERT_EQ(t.stroke.points.size(), winner.points.size());
        for (size_t p = 0; p < winner.points.size(); ++p) {
            EXPECT_NEAR(t.stroke.points[p].x, winner.points[p].x + shifts[i].x, 1e-9);
            EXPECT_NEAR(t.stroke.points[p].y, winner.points[p].y + shifts[i].y, 1e-9);
        }
    }
    // A shift of zero drops the four shifted trials altogether instead of playing the winner four
    // more times: 11 - 4 = 7.
    options.shift = 0.0;
    EXPECT_EQ(solver::RobustnessTrials(3, winner, {-4, 4, -4, 4}, options, 11).size(), 7u);
    // The same seed jitters the same way: a report can be reproduced.
    EXPECT_EQ(solver::RobustnessTrials(3, winner, {-4, 4, -4, 4}, options, 11)[4].stroke.points[1].x,
              trials[4].stroke.points[1].x);
}

TEST(Robustness, JudgesTheSeedsAndTheJitteredShareApart)
{
    solver::SearchOptions options;
    // With two seeds only the first result belongs to a seed, as the first seed's own play is not
    // in the list. For W, W, W, L, W the seed wins and the jittered copies win 3 of 4, or 0.75.
    options.seeds = {1, 2};
    const solver::PlayResult W{Outcome::Win, 1.0};
    const solver::PlayResult L{Outcome::Lose, 0.0};
    const solver::PlayResult N{Outcome::None, 0.0};
    struct Case
    {
        std::vector<solver::PlayResult> results;
        bool everySeedWins;
        double share;
        // With no shifted results the share counts as 1.0, so leaving shifts out fails nobody. No
        // jittered results count as 0.0 instead, as the lone W shows.
        double shiftShare = 1.0;
        // 12 is more than the first cases have results, so all that follows the seed is taken as
        // jittered. With 2, the results W, W, L, W, W, L, W split into the seed, a jittered share
        // of 1 in 2 and a shifted share of 3 in 4.
        int jitterVariants = 12;
    };
    const Case cases[] = {
        {{W, W, W, L, W}, true, 0.75},
        {{L, W, W, W, W}, false, 1.0},
        {{W, N, N}, true, 0.0}, // undecided plays are not wins
        {{W}, true, 0.0},
        // Past the jittered copies come the shifted ones, every one of which must win.
        {{W, W, L, W, W, L, W}, true, 0.5, 0.75, 2},
        {{W, W, W, W, W, W, W}, true, 1.0, 1.0, 2},
        {{W, W, W, N}, true, 1.0, 0.0, 2},
    };
    for (const Case& c : cases) {
        options.jitterVariants = c.jitterVariants;
        const solver::Robustness r = solver::JudgeRobustness(c.results, options);
        EXPECT_EQ(r.everySeedWins, c.everySeedWins);
        EXPECT_DOUBLE_EQ(r.jitterWinShare, c.share);
        EXPECT_DOUBLE_EQ(r.shiftWinShare, c.shiftShare);
        // The threshold applies to the jittered share alone. A share of 0.5 would pass it, yet
        // that case still fails because one of its shifts lost.
        options.robustShare = 0.5;
        EXPECT_EQ(r.Robust(options), c.everySeedWins && c.shiftShare == 1.0 && c.share >= 0.5);
    }
}

// A hand-made stroke faces the test a found winner faces: every seed, and jittered copies.
TEST(Search, AStrokeMadeElsewhereFacesTheSameRobustnessTest)
{
    // The middle point decides the needle's eye: it is 0.1 from that target's centre and wins
    // within 0.12, but moved down by 0.2 it is 0.3 away and loses.
    solver::Stroke through;
    through.points = {{-1.0, 0.0}, {0.0, 0.0}, {1.0, 0.0}};
    const struct
    {
        const char* name;
        FakeAdapter::Target target;
        std::set<uint32_t> winningSeeds;
        bool robust;
        std::optional<FakeAdapter::Target> place = {};
        double shift = 0.2;
    } cases[] = {
        {"a wide target", {{0.0, 0.0}, 0.9}, {}, true},
        {"a needle's eye", {{0.0, 0.1}, 0.12}, {}, false},
        {"a win from the first seed only", {{0.0, 0.0}, 0.9}, {1}, false},
        {"a loss from the first seed", {{0.0, 0.0}, 0.9}, {2, 3}, false},
        {"a win only where drawn", {{0.0, 0.0}, 0.9}, {}, false, {{{0.0, 0.0}, 0.19}}},
        {"a win only where drawn, never shifted", {{0.0, 0.0}, 0.9}, {}, true, {{{0.0, 0.0}, 0.19}}, 0.0},
    };
    for (const auto& c : cases) {
        FakeAdapter adapter({c.target}, c.winningSeeds);
        adapter.place = c.place;
        solver::InlineEvaluator evaluator(adapter);
        solver::SearchOptions options;
        // Without a shift the place of radius 0.19 no longer fails the stroke, which is the only
        // difference between the last two cases.
        options.shift = c.shift;
        const solver::Robustness r = solver::TestStroke(1, through, evaluator, adapter.Area(), options);
        EXPECT_EQ(r.Robust(options), c.robust) << c.name;
        // One play of the stroke as drawn from the first seed, one for each further seed, then the
        // jittered copies and the shifts. The sum is the same for strokes that fail, so a loss,
        // even in the first play, does not cut the test short.
        EXPECT_EQ(adapter.plays, 1 + static_cast<int>(options.seeds.size()) - 1 + options.jitterVariants +
                                     static_cast<int>(solver::Shifts(options).size()))
            << c.name;
    }
}
