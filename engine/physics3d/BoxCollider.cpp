/*
 * Keeps a box's size and hands it out as a ColliderShape; negative sizes are stored as their
 * absolute values.
 */
#include "engine/physics3d/BoxCollider.h"

namespace engine {

void BoxCollider::SetSize(Vector3 value)
{
    mSize = {std::fabs(value.x), std::fabs(value.y), std::fabs(value.z)};
    MarkShapeDirty();
}

ColliderShape BoxCollider::Shape() const
{
    ColliderShape s;
    s.kind = ColliderShape::Kind::Box;
    s.center = center();
    s.size = mSize;
    return s;
}

} // namespace engine
