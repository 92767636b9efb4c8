#pragma once

#include "engine/math/Vector2.h"

#include <span>

namespace engine {

// Where a collider describes its geometry, in its own local space (before its transform's
// position, rotation and scale). The world maps the shapes onto the body and validates them.
class ShapeSink2D
{
public:
    virtual ~ShapeSink2D() = default;
    // A convex polygon of at most ConvexDecomposition::kMaxVertices points, any winding.
    virtual void AddPolygon(std::span<const Vector2> points) = 0;
    virtual void AddCircle(Vector2 center, float radius) = 0;
    // A two-sided segment.
    virtual void AddEdge(Vector2 a, Vector2 b) = 0;
    // Geometry the collider had to leave out (degenerate outline or pieces).
    virtual void ReportDropped(int count) = 0;
};

} // namespace engine
