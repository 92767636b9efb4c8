#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Tintable.h"
#include "engine/math/Rect.h"

#include <string>

namespace engine {

class Camera;
class Painter;

// How a renderer sits inside or outside the sprite masks of the scene.
enum class SpriteMaskInteraction { None, VisibleInsideMask, VisibleOutsideMask };

// What a renderer needs to draw itself through one camera.
struct RenderView
{
    Painter& painter;
    const Camera& camera;
    float pixelsPerUnit; // screen pixels per world unit
    // World point to screen pixels (origin bottom-left).
    Vector2 ToScreen(const Vector3& world) const;
};

// Base of everything drawn in the world. An enabled renderer on an active object joins the
// render system; each camera draws them by sorting layer, then order in layer, then the
// farther one first (greater distance along z from the camera), then creation order.
class Renderer : public Behaviour, public Tintable
{
public:
    ~Renderer() override;

    // Authored.
    std::string sortingLayerName = "Default";
    int sortingOrder = 0;
    SpriteMaskInteraction maskInteraction = SpriteMaskInteraction::None;

    int sortingLayerID() const;
    // Draws through view's camera. Called only while active and enabled.
    virtual void Render(const RenderView& view) = 0;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    bool mRegistered = false;
};

} // namespace engine
