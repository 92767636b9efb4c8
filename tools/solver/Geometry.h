#pragma once

#include "ModeAdapter.h"

#include <random>
#include <vector>

namespace solver {

// A stroke through `path` as the search plays and stores it: kept inside the area, sampled
// every `rules.pointSpacing` along its length, rounded to hundredths (what is stored is
// exactly what was played), drawn at a hand's pace.
Stroke MakeStroke(const std::vector<Point>& path, const PlayArea& area, const StrokeRules& rules);

// The stroke with every point moved by up to `amount` along each axis, kept inside the area.
Stroke Jitter(const Stroke& stroke, double amount, const PlayArea& area, std::mt19937& random);

// The stroke moved as a whole by `by`, rounded to hundredths like every stored stroke; not
// kept inside the area, as a player's stroke drawn a little off is not.
Stroke Shifted(const Stroke& stroke, Point by);

// `count` points spread evenly along the stroke's length, its ends included.
std::vector<Point> ControlPoints(const Stroke& stroke, int count);

// An arc of `radius` around `centre` from `from` to `to` degrees, in `steps` pieces.
std::vector<Point> Arc(Point centre, double radius, double from, double to, int steps);

// A smooth path through the control points (Catmull-Rom), `perSegment` points a segment.
std::vector<Point> SmoothPath(const std::vector<Point>& controls, int perSegment = 6);

} // namespace solver
