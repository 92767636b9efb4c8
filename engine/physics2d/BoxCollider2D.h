#pragma once

#include "engine/physics2d/Collider2D.h"

namespace engine {

// An axis-aligned box in the collider's local space, centred on `offset`.
class BoxCollider2D final : public Collider2D
{
public:
    Vector2 size() const { return mSize; }
    void SetSize(Vector2 value);

    void BuildShapes(ShapeSink2D& sink) const override;

private:
    Vector2 mSize = Vector2::one();
};

} // namespace engine
