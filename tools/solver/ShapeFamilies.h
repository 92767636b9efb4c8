#pragma once

#include "ModeAdapter.h"

#include <string>
#include <vector>

namespace solver {

// The shapes a player reaches for first, at places spread over the area and at several angles
// and sizes: drops (a short dab), ramps, hooks, cups, levers (a bar weighted at one end), long
// bars and rings. The same area and grid always give the same list, in the same order.
std::vector<Candidate> ShapeFamilies(const PlayArea& area, const StrokeRules& rules, const FamilyGrid& grid = {});

} // namespace solver
