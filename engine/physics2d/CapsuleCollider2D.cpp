/*
 * Describes a stadium as a rectangle with a circle at each end, or as a single circle when the
 * long side leaves no straight part.
 */
#include "engine/physics2d/CapsuleCollider2D.h"

#include "engine/physics2d/ShapeSink2D.h"

#include <array>

namespace engine {

void CapsuleCollider2D::SetSize(Vector2 value)
{
    mSize = {std::fabs(value.x), std::fabs(value.y)};
    MarkShapeDirty();
}

void CapsuleCollider2D::SetDirection(CapsuleDirection2D value)
{
    mDirection = value;
    MarkShapeDirty();
}

void CapsuleCollider2D::BuildShapes(ShapeSink2D& sink) const
{
    const bool vertical = mDirection == CapsuleDirection2D::Vertical;
    const float across = vertical ? mSize.x : mSize.y;
    const float along = vertical ? mSize.y : mSize.x;
    const float radius = across * 0.5f;
    // Half the distance between the circle centres. The default 0.5 by 1.0 gives radius 0.25 and
    // half 0.25; a vertical 2 by 1 clamps to 0.
    const float half = std::max(0.0f, along * 0.5f - radius);
    const Vector2 axis = vertical ? Vector2::up() : Vector2::right();
    const Vector2 side = vertical ? Vector2::right() : Vector2::up();
    const Vector2 o = offset();
    if (half > 0.0f) {
        const std::array<Vector2, 4> body{o - axis * half - side * radius, o - axis * half + side * radius,
                                          o + axis * half + side * radius, o + axis * half - side * radius};
        sink.AddPolygon(body);
    }
    sink.AddCircle(o + axis * half, radius);
    // With half at 0 both centres coincide, so a second circle would be a duplicate.
    if (half > 0.0f)
        sink.AddCircle(o - axis * half, radius);
}

} // namespace engine
