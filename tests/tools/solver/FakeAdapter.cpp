/*
 * Decides the outcome of a fake play by distances alone, without a simulation, so that the same
 * stroke and seed give the same result. Targets, seed and place are judged separately, and a win
 * needs all three.
 */
#include "FakeAdapter.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>

namespace solvertest {

bool FakeAdapter::Load(int level, std::string& error)
{
    if (level == 1)
        return true;
    error = "the fake mode has level 1 only";
    return false;
}

solver::PlayResult FakeAdapter::Play(const solver::Stroke& stroke, uint32_t seed)
{
    // Counted before the early exit, so it covers each call.
    ++plays;
    if (!stroke.points.empty() && stroke.points.front().x == -99)
        ::_exit(9);
    int reached = 0;
    // Distance is measured to the stroke's points, not to the segments between them, so a long
    // segment can pass over a target without reaching it.
    for (const Target& t : mTargets)
        reached += std::any_of(stroke.points.begin(), stroke.points.end(), [&](const solver::Point& p) {
            return std::hypot(p.x - t.at.x, p.y - t.at.y) <= t.radius;
        });
    const bool seedWins = mWinningSeeds.empty() || mWinningSeeds.count(seed) > 0;
    bool inPlace = true;
    if (place && !stroke.points.empty()) {
        solver::Point mean;
        for (const solver::Point& p : stroke.points)
            mean = {mean.x + p.x / static_cast<double>(stroke.points.size()),
                    mean.y + p.y / static_cast<double>(stroke.points.size())};
        inPlace = std::hypot(mean.x - place->at.x, mean.y - place->at.y) <= place->radius;
    }
    solver::PlayResult result;
    result.progress = mTargets.empty() ? 0.0 : static_cast<double>(reached) / static_cast<double>(mTargets.size());
    result.outcome = reached == static_cast<int>(mTargets.size()) && seedWins && inPlace ? solver::Outcome::Win
                                                                                         : solver::Outcome::Lose;
    // Keeps a loss below full progress: all targets reached with a losing seed gives 0.9, and one
    // of two gives 0.45.
    if (result.outcome == solver::Outcome::Lose)
        result.progress *= 0.9;
    return result;
}

} // namespace solvertest
