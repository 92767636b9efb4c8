#pragma once

#include "engine/physics2d/Collider2D.h"

namespace engine {

enum class CapsuleDirection2D { Vertical = 0, Horizontal = 1 };

// A stadium: `size` is the full extent including the round ends, which lie along `direction`.
// A size whose long side is shorter than the short side degenerates to a circle.
class CapsuleCollider2D final : public Collider2D
{
public:
    Vector2 size() const { return mSize; }
    void SetSize(Vector2 value);
    CapsuleDirection2D direction() const { return mDirection; }
    void SetDirection(CapsuleDirection2D value);

    void BuildShapes(ShapeSink2D& sink) const override;

private:
    Vector2 mSize{0.5f, 1.0f};
    CapsuleDirection2D mDirection = CapsuleDirection2D::Vertical;
};

} // namespace engine
