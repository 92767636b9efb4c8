/*
 * A box collider, which adds only a size to what Collider already holds.
 */
#pragma once

#include "engine/physics3d/Collider.h"

namespace engine {

class BoxCollider final : public Collider
{
public:
    Vector3 size() const { return mSize; }
    void SetSize(Vector3 value);

    ColliderShape Shape() const override;

private:
    Vector3 mSize = Vector3::one();
};

} // namespace engine
