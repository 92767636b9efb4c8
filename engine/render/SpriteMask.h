#pragma once

#include "engine/core/Behaviour.h"
#include "engine/math/Rect.h"
#include "engine/render/Sprite.h"

#include <memory>

namespace engine {

// A region that renderers with a mask interaction are drawn inside of (VisibleInsideMask) or
// outside of (VisibleOutsideMask). The region is the axis-aligned bounds of the mask's sprite
// as placed by its transform, or, without a sprite, a `size` rectangle centred on the object.
// Masks are themselves invisible and apply to every masked renderer.
class SpriteMask final : public Behaviour
{
public:
    ~SpriteMask() override;

    // Authored.
    std::shared_ptr<Sprite> sprite;
    Vector2 size{1.0f, 1.0f};

    // Bounds in world units (x, y plane).
    Rect WorldBounds() const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    bool mRegistered = false;
};

} // namespace engine
