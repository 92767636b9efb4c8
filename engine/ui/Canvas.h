#pragma once

#include "engine/core/Behaviour.h"
#include "engine/ui/RectTransform.h"

namespace engine {

// The root of a user-interface tree, drawn over the world on the whole screen (screen-space
// overlay). Its contents are laid out in canvas units and scaled with the screen: the scale is
// the screen's size against referenceResolution, blended between width (0) and height (1)
// by matchWidthOrHeight in log space, as the engine's canvas scaler does. Canvases draw in
// ascending sortingOrder; within one, objects draw in hierarchy order, later on top.
class Canvas final : public Behaviour
{
public:
    ~Canvas() override;

    // Authored.
    int sortingOrder = 0;
    Vector2 referenceResolution{720.0f, 1280.0f};
    float matchWidthOrHeight = 0.5f;

    float scaleFactor() const;
    // False for a canvas inside another canvas: it is drawn as part of its parent.
    bool isRootCanvas() const;
    // The whole screen, in pixels, with this canvas's scale.
    RectTransform::Placement RootPlacement() const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    bool mRegistered = false;
};

} // namespace engine
