#pragma once

#include "engine/math/Vector2.h"

#include <span>
#include <vector>

namespace engine {

// Turns outlines into pieces Box2D accepts. Box2D aborts on polygons that weld to fewer than
// three points, have more than eight vertices or (nearly) no area, so every piece that
// leaves here has been checked against those limits; pieces that fail are dropped.
class ConvexDecomposition
{
public:
    static constexpr int kMaxVertices = 8;         // b2_maxPolygonVertices
    static constexpr float kWeldDistance = 0.005f; // b2_linearSlop; Box2D welds at half of it
    static constexpr float kMinArea = 1e-4f;       // 4 x b2_linearSlop squared

    // Convex pieces (counter-clockwise, at most kMaxVertices each) covering a simple outline
    // of any winding, concave or not. A self-crossing outline still yields pieces (some area
    // may be lost) instead of failing. `dropped` (when given) counts the pieces left out, or 1
    // for an outline with no area at all.
    static std::vector<std::vector<Vector2>> Decompose(std::span<const Vector2> outline, int* dropped = nullptr);

    // The counter-clockwise convex hull of `points` when it is a polygon Box2D accepts,
    // otherwise empty.
    static std::vector<Vector2> ValidPiece(std::span<const Vector2> points);

    // Drops repeated and collinear vertices and makes the winding counter-clockwise.
    static std::vector<Vector2> CleanOutline(std::span<const Vector2> outline);

    static float SignedArea(std::span<const Vector2> polygon);
};

} // namespace engine
