#pragma once

#include "engine/core/Behaviour.h"
#include "engine/ui/RectTransform.h"

namespace engine {

enum class RenderMode { ScreenSpaceOverlay, WorldSpace };

// The root of a user-interface tree. A screen-space overlay canvas covers the whole screen: its
// contents are laid out in canvas units and scaled with the screen, the scale being the
// screen's size against referenceResolution, blended between width (0) and height (1) by
// matchWidthOrHeight in log space, as the engine's canvas scaler does. A world-space canvas is
// its own RectTransform's box placed in the world where its object stands, one canvas unit
// being one world unit times the object's scale, seen through the main camera: a label riding
// on a moving object is a world-space canvas among that object's children. Both kinds are drawn
// over the world, in ascending sortingOrder; within one, objects draw in hierarchy order, later
// on top.
class Canvas final : public Behaviour
{
public:
    ~Canvas() override;

    // Authored.
    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    int sortingOrder = 0;
    Vector2 referenceResolution{720.0f, 1280.0f};
    float matchWidthOrHeight = 0.5f;

    float scaleFactor() const;
    // False for a canvas inside another canvas: it is drawn as part of its parent.
    bool isRootCanvas() const;
    // Where the canvas's contents are laid out, in screen pixels: the whole screen with this
    // canvas's scale, or for a world-space canvas its box as the main camera shows it (an empty
    // box without a camera).
    RectTransform::Placement RootPlacement() const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    RectTransform::Placement WorldPlacement() const;

    bool mRegistered = false;
};

} // namespace engine
