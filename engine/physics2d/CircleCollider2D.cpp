/*
 * Reports one circle at the collider's offset, with a radius its setter keeps non-negative.
 */
#include "engine/physics2d/CircleCollider2D.h"

#include "engine/physics2d/ShapeSink2D.h"

namespace engine {

void CircleCollider2D::SetRadius(float value)
{
    mRadius = std::fabs(value);
    MarkShapeDirty();
}

void CircleCollider2D::BuildShapes(ShapeSink2D& sink) const
{
    sink.AddCircle(offset(), mRadius);
}

} // namespace engine
