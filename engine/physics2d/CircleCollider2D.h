#pragma once

#include "engine/physics2d/Collider2D.h"

namespace engine {

// A circle centred on `offset`; the radius grows with the larger of the transform's x/y scale.
class CircleCollider2D final : public Collider2D
{
public:
    float radius() const { return mRadius; }
    void SetRadius(float value);

    void BuildShapes(ShapeSink2D& sink) const override;

private:
    float mRadius = 0.5f;
};

} // namespace engine
