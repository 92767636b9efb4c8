#pragma once

#include "ModeAdapter.h"

#include <cstdint>
#include <optional>
#include <set>

namespace solvertest {

// A mode of geometry alone, for the search's own tests: a stroke wins when it passes within
// `radius` of every target, from the seeds in `winningSeeds` (all when empty). Progress is
// the share of targets reached. With a `place`, it also wins only where the mean of its points
// lies within that radius of it: only where it was drawn, give or take a jitter that mostly
// cancels out. A stroke that starts at x = -99 ends the worker's process.
class FakeAdapter final : public solver::ModeAdapter
{
public:
    struct Target
    {
        solver::Point at;
        double radius = 0.5;
    };

    explicit FakeAdapter(std::vector<Target> targets, std::set<uint32_t> winningSeeds = {})
        : mTargets(std::move(targets)), mWinningSeeds(std::move(winningSeeds))
    {}

    std::string ModeName() const override { return "fake"; }
    bool Load(int level, std::string& error) override;
    solver::PlayResult Play(const solver::Stroke& stroke, uint32_t seed) override;
    solver::PlayArea Area() const override { return {-4, 4, -4, 4}; }
    solver::StrokeRules Rules() const override { return {}; }

    std::optional<Target> place;
    int plays = 0;

private:
    std::vector<Target> mTargets;
    std::set<uint32_t> mWinningSeeds;
};

} // namespace solvertest
