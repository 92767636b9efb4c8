/*
 * Hands the collider's points to the sink as one edge per neighbouring pair, shifted by the
 * offset. Four points give three edges; fewer than two give none.
 */
#include "engine/physics2d/EdgeCollider2D.h"

#include "engine/physics2d/ShapeSink2D.h"

namespace engine {

void EdgeCollider2D::SetPoints(std::span<const Vector2> value)
{
    mPoints.assign(value.begin(), value.end());
    MarkShapeDirty();
}

void EdgeCollider2D::BuildShapes(ShapeSink2D& sink) const
{
    for (size_t i = 1; i < mPoints.size(); ++i)
        sink.AddEdge(mPoints[i - 1] + offset(), mPoints[i] + offset());
}

} // namespace engine
