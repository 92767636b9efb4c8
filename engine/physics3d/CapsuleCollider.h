#pragma once

#include "engine/physics3d/Collider.h"

namespace engine {

// `height` is the full length including both round ends (at least 2 x radius); `direction`
// is the local axis it lies along: 0 x, 1 y, 2 z.
class CapsuleCollider final : public Collider
{
public:
    float radius() const { return mRadius; }
    void SetRadius(float value);
    float height() const { return mHeight; }
    void SetHeight(float value);
    int direction() const { return mDirection; }
    void SetDirection(int value);

    ColliderShape Shape() const override;

private:
    float mRadius = 0.5f;
    float mHeight = 2.0f;
    int mDirection = 1;
};

} // namespace engine
