#pragma once

#include "engine/physics2d/Collider2D.h"

#include <span>
#include <vector>

namespace engine {

// One or more closed outlines in local space (offset added). Outlines may be concave and long
// (a drawn stroke's outline of hundreds of points); they are cut into convex pieces, and
// pieces too small or thin for the physics engine are left out.
class PolygonCollider2D final : public Collider2D
{
public:
    int pathCount() const { return static_cast<int>(mPaths.size()); }
    void SetPathCount(int count);
    // An empty vector for an index out of range.
    std::vector<Vector2> GetPath(int index) const;
    void SetPath(int index, std::span<const Vector2> points);
    // The first path.
    std::vector<Vector2> points() const { return GetPath(0); }
    void SetPoints(std::span<const Vector2> value);
    void SetPointsVector(const std::vector<Vector2>& value) { SetPoints(value); }
    // Every path at once (replacing the ones there were).
    std::vector<std::vector<Vector2>> paths() const { return mPaths; }
    void SetPaths(const std::vector<std::vector<Vector2>>& value);

    void BuildShapes(ShapeSink2D& sink) const override;

private:
    std::vector<std::vector<Vector2>> mPaths;
};

} // namespace engine
