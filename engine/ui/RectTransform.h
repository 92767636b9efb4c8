#pragma once

#include "engine/core/Component.h"
#include "engine/math/Rect.h"

namespace engine {

// Where a user-interface object sits on its canvas, as the engine lays it out: a box anchored
// to a fraction of the parent's box (anchorMin..anchorMax), grown by sizeDelta and moved by
// anchoredPosition from the anchors' reference point, with `pivot` the box's own reference
// point. Units are canvas units (reference pixels of a 720 × 1280 screen). The object's
// Transform is still there: its localScale scales the box about the pivot, and everything
// inside it.
class RectTransform final : public Component
{
public:
    // Authored.
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 anchoredPosition;
    Vector2 sizeDelta{100.0f, 100.0f};

    // A box on the screen: screen pixels (origin bottom-left) and the screen pixels per canvas
    // unit inside it (the canvas scale times every local scale on the way).
    struct Placement
    {
        Rect rect;
        Vector2 scale{1.0f, 1.0f};
    };
    // Lays this box out inside its parent's placement.
    Placement Place(const Placement& parent) const;
    // This box on the screen, laid out from its canvas down; the whole screen outside a canvas.
    Placement ScreenPlacement() const;
    Rect screenRect() const { return ScreenPlacement().rect; }

    // The box in its own canvas units, relative to the pivot (x, y are the lower-left corner).
    Rect rect() const;
    // Both anchors at once, and a size that fills them exactly.
    void Stretch();
    void SetSizeWithCurrentAnchors(bool horizontal, float size);

private:
    Placement ParentPlacement() const;
};

} // namespace engine
