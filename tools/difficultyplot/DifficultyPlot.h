#pragma once

#include "engine/render/Painter.h"

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace difficultyplot {

// One level's figures from the solver's report.
struct LevelPoint
{
    int level = 0;
    bool solved = false;
    double familyWinShare = 0.0; // how easy: the share of shape-family strokes that win
    double jitterWinShare = 0.0; // how forgiving the solution is
};

// The levels of a report written by tumbla_solve, in order; entries that are not levels are
// skipped, with the reason in `error` when the document is not a report at all.
std::vector<LevelPoint> ReadLevels(const nlohmann::json& report, std::string& error);

// The plot's picture geometry, in pixels (origin bottom-left, as the painter draws).
struct PlotFrame
{
    float left = 60.0f;
    float bottom = 50.0f;
    float width = 0.0f;
    float height = 0.0f;
    float slot = 0.0f; // the width given to one level

    float BarCentre(size_t index) const { return left + slot * (static_cast<float>(index) + 0.5f); }
    float HeightOf(double share) const { return bottom + height * static_cast<float>(share); }
};

PlotFrame FrameFor(const engine::Painter& painter, size_t levels);

// The difficulty curve: one bar a level, its height the share of shape-family strokes that
// win (tall is easy; red when the level has no robust solution), a line through the share
// of the solution's jittered copies that still win, grid lines at quarters, and the level
// numbers under the bars.
void DrawPlot(engine::Painter& painter, const std::vector<LevelPoint>& levels);

} // namespace difficultyplot
