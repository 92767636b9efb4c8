#pragma once

#include "engine/physics2d/Collider2D.h"

#include <span>
#include <vector>

namespace engine {

// An open polyline, solid from both sides; it has no area, so it adds no mass, point probes
// never find it, and it does not collide with other edge colliders.
class EdgeCollider2D final : public Collider2D
{
public:
    const std::vector<Vector2>& points() const { return mPoints; }
    void SetPoints(std::span<const Vector2> value);
    void SetPointsVector(const std::vector<Vector2>& value) { SetPoints(value); }
    int pointCount() const { return static_cast<int>(mPoints.size()); }
    int edgeCount() const { return mPoints.empty() ? 0 : pointCount() - 1; }

    void BuildShapes(ShapeSink2D& sink) const override;

private:
    std::vector<Vector2> mPoints{{-0.5f, 0.0f}, {0.5f, 0.0f}};
};

} // namespace engine
