/*
 * Gives the collider's size and offset to the sink as one four-corner polygon in local space.
 */
#include "engine/physics2d/BoxCollider2D.h"

#include "engine/physics2d/ShapeSink2D.h"

#include <array>

namespace engine {

void BoxCollider2D::SetSize(Vector2 value)
{
    mSize = {std::fabs(value.x), std::fabs(value.y)};
    MarkShapeDirty();
}

void BoxCollider2D::BuildShapes(ShapeSink2D& sink) const
{
    const Vector2 h = mSize * 0.5f, o = offset();
    // Runs counter-clockwise from the lower left, as SetSize keeps both extents non-negative.
    const std::array<Vector2, 4> corners{o + Vector2{-h.x, -h.y}, o + Vector2{h.x, -h.y}, o + Vector2{h.x, h.y},
                                         o + Vector2{-h.x, h.y}};
    sink.AddPolygon(corners);
}

} // namespace engine
