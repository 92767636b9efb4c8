/*
 * Keeps a sphere's radius and packs it into a ColliderShape.
 */
#include "engine/physics3d/SphereCollider.h"

namespace engine {

void SphereCollider::SetRadius(float value)
{
    // Drops the sign, so -2 becomes 2.
    mRadius = std::fabs(value);
    MarkShapeDirty();
}

ColliderShape SphereCollider::Shape() const
{
    ColliderShape s;
    s.kind = ColliderShape::Kind::Sphere;
    s.center = center();
    s.radius = mRadius;
    return s;
}

} // namespace engine
