/*
 * Keeps a capsule's radius, height and axis and hands them out as a ColliderShape. An accepted
 * change marks the shape dirty, and negative lengths lose their sign.
 */
#include "engine/physics3d/CapsuleCollider.h"

#include "engine/services/Log.h"

namespace engine {

void CapsuleCollider::SetRadius(float value)
{
    mRadius = std::fabs(value);
    MarkShapeDirty();
}

void CapsuleCollider::SetHeight(float value)
{
    mHeight = std::fabs(value);
    MarkShapeDirty();
}

void CapsuleCollider::SetDirection(int value)
{
    // A refused direction returns before MarkShapeDirty, so the old axis stays and no rebuild is
    // asked for.
    if (value < 0 || value > 2) {
        Debug::LogWarningf("CapsuleCollider on '{}': direction {} must be 0, 1 or 2; keeping {}", name(), value,
                           mDirection);
        return;
    }
    mDirection = value;
    MarkShapeDirty();
}

ColliderShape CapsuleCollider::Shape() const
{
    ColliderShape s;
    s.kind = ColliderShape::Kind::Capsule;
    s.center = center();
    s.radius = mRadius;
    s.height = mHeight;
    s.direction = mDirection;
    return s;
}

} // namespace engine
