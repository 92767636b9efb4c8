#pragma once

#include "engine/physics3d/Collider.h"

namespace engine {

// Scaled by the largest of the transform's scale components.
class SphereCollider final : public Collider
{
public:
    float radius() const { return mRadius; }
    void SetRadius(float value);

    ColliderShape Shape() const override;

private:
    float mRadius = 0.5f;
};

} // namespace engine
