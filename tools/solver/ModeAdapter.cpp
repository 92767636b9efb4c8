/*
 * Holds the shared basics of strokes and modes: stroke length, clamping, the rule check, the
 * default families and outcome names.
 */
#include "ModeAdapter.h"

#include "ShapeFamilies.h"

#include <algorithm>
#include <cmath>

namespace solver {

double Stroke::Length() const
{
    double length = 0.0;
    for (size_t i = 1; i < points.size(); ++i)
        length += std::hypot(points[i].x - points[i - 1].x, points[i].y - points[i - 1].y);
    return length;
}

// std::clamp needs each minimum to be no greater than its maximum.
Point PlayArea::Clamp(Point p) const
{
    return {std::clamp(p.x, minX, maxX), std::clamp(p.y, minY, maxY)};
}

// Both length limits are inclusive. An ink of 0 lifts only the ink limit; `maxLength` still
// applies.
bool StrokeRules::Allows(const Stroke& stroke) const
{
    const double length = stroke.Length();
    return stroke.points.size() >= 2 && length >= minLength && length <= maxLength && (ink <= 0.0 || length <= ink);
}

std::vector<Candidate> ModeAdapter::Families(const FamilyGrid& grid) const
{
    return ShapeFamilies(Area(), Rules(), grid);
}

const char* OutcomeName(Outcome outcome)
{
    switch (outcome) {
    case Outcome::Win:
        return "WIN";
    case Outcome::Lose:
        return "LOSE";
    case Outcome::None:
        break;
    }
    return "NONE";
}

} // namespace solver
