/*
 * Checks that a pool of workers plays a list of trials and returns one result for each, in the
 * order of the list, even when workers die on the way. The pool gets a factory instead of an
 * adapter, so adapters can be made where they are needed.
 */
#include "WorkerPool.h"
#include "FakeAdapter.h"

#include <gtest/gtest.h>

using solver::Outcome;
using solvertest::FakeAdapter;

namespace {

solver::AdapterFactory Fake()
{
    return [] { return std::make_unique<FakeAdapter>(std::vector<FakeAdapter::Target>{{{0, 0}, 0.5}}); };
}

// A stroke 0.1 long, played from seed 1. At (0, 0) it starts on the fake's target and wins; at (2,
// 2) it is about 2.8 away and loses.
solver::Trial At(double x, double y, int level = 1)
{
    return {level, {{{x, y}, {x + 0.1, y}}, 0.3}, 1};
}

} // namespace

TEST(WorkerPool, PlaysEveryTrialInWorkersAndAnswersInTheTrialsOrder)
{
    solver::WorkerPool pool(Fake(), 3);
    ASSERT_EQ(pool.Workers(), 3);
    std::vector<solver::Trial> trials;
    // Wins at every third place make a swapped pair of results show up.
    for (int i = 0; i < 40; ++i)
        trials.push_back(i % 3 == 0 ? At(0, 0) : At(2, 2));
    size_t calls = 0;
    const std::vector<solver::PlayResult> results = pool.PlayAll(trials, [&](size_t played) {
        // The count is kept without a lock, so the pool has to report progress one play at a time,
        // from 1 up to 40.
        ++calls;
        EXPECT_EQ(played, calls);
    });
    ASSERT_EQ(results.size(), trials.size());
    EXPECT_EQ(calls, trials.size());
    for (size_t i = 0; i < results.size(); ++i)
        EXPECT_EQ(results[i].outcome, i % 3 == 0 ? Outcome::Win : Outcome::Lose) << i;
    EXPECT_TRUE(pool.PlayAll({}, {}).empty());
}

TEST(WorkerPool, AWorkerThatDiesLeavesItsTrialUndecidedAndIsReplaced)
{
    solver::WorkerPool pool(Fake(), 2);
    // Both strokes at -99 kill their worker. With only two workers, the win expected after the
    // second death needs a replacement.
    const std::vector<solver::PlayResult> results =
        pool.PlayAll({At(0, 0), At(-99, 0), At(0, 0), At(-99, 0), At(0, 0), At(0, 0, 7)}, {});
    ASSERT_EQ(results.size(), 6u);
    EXPECT_EQ(results[0].outcome, Outcome::Win);
    EXPECT_EQ(results[1].outcome, Outcome::None);
    EXPECT_EQ(results[2].outcome, Outcome::Win);
    EXPECT_EQ(results[3].outcome, Outcome::None);
    EXPECT_EQ(results[4].outcome, Outcome::Win);
    EXPECT_EQ(results[5].outcome, Outcome::None); // a level the mode does not have
    // The pool stays usable for another list after the deaths.
    EXPECT_EQ(pool.PlayAll({At(0, 0), At(0, 0)}, {})[1].outcome, Outcome::Win);
}
