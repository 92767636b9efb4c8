#pragma once

#include "engine/math/Color.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"

#include <memory>

namespace engine {

// Draws a sprite as a quad placed by the transform (position, rotation, scale), tinted by
// `color`. Without a sprite nothing is drawn.
class SpriteRenderer final : public Renderer
{
public:
    // Authored.
    std::shared_ptr<Sprite> sprite;
    Color color = Color::white();
    bool flipX = false;
    bool flipY = false;

    // Bounds in world units (x, y plane); empty without a sprite.
    Rect bounds() const;

    Color GetTint() const override { return color; }
    void SetTint(const Color& c) override { color = c; }

    void Render(const RenderView& view) override;

private:
    void Corners(Vector3 out[4]) const;
};

} // namespace engine
