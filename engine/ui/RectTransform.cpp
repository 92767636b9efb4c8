/*
 * Computes where a box lies on the screen from its anchors, size, pivot and local scale.
 * ScreenPlacement asks ParentPlacement for the enclosing box, which recurses up the tree until a
 * root canvas or the whole screen ends it, and Place then lays out one level on the way back.
 * Nothing is cached, so each call reflects the current fields of every ancestor.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/GameObject.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"

namespace engine {

RectTransform::Placement RectTransform::Place(const Placement& parent) const
{
    const Rect& p = parent.rect;
    const float ax0 = p.x + p.width * anchorMin.x, ax1 = p.x + p.width * anchorMax.x;
    const float ay0 = p.y + p.height * anchorMin.y, ay1 = p.y + p.height * anchorMax.y;
    const Vector3 k = transform().localScale();
    // With a 720 wide parent at scale 1, centred anchors and pivot, sizeDelta.x 100 and k.x 2: ax0
    // = ax1 = 360, px = 360, w goes from 100 to 200, and x = 360 - 0.5 * 200 = 260.
    float w = (ax1 - ax0) + sizeDelta.x * parent.scale.x;
    float h = (ay1 - ay0) + sizeDelta.y * parent.scale.y;
    const float px = ax0 + (ax1 - ax0) * pivot.x + anchoredPosition.x * parent.scale.x;
    const float py = ay0 + (ay1 - ay0) * pivot.y + anchoredPosition.y * parent.scale.y;
    // Scaled only after the pivot point is fixed, so the box grows about its pivot and px, py stay
    // put.
    w *= k.x;
    h *= k.y;
    return {{px - pivot.x * w, py - pivot.y * h, w, h}, {parent.scale.x * k.x, parent.scale.y * k.y}};
}

RectTransform::Placement RectTransform::ParentPlacement() const
{
    for (Transform* t = transform().parent(); t; t = t->parent()) {
        // The nearest ancestor with a box wins; ancestors with neither component are skipped, and
        // their local scale is not applied.
        if (auto* rt = t->gameObject().GetComponent<RectTransform>())
            return rt->ScreenPlacement();
        if (auto* canvas = t->gameObject().GetComponent<Canvas>())
            return canvas->RootPlacement();
    }
    return {{0.0f, 0.0f, static_cast<float>(Screen::width()), static_cast<float>(Screen::height())}, {1.0f, 1.0f}};
}

RectTransform::Placement RectTransform::ScreenPlacement() const
{
    if (auto* canvas = GetComponent<Canvas>(); canvas && canvas->isRootCanvas())
        return canvas->RootPlacement();
    return Place(ParentPlacement());
}

Rect RectTransform::rect() const
{
    const Placement placed = ScreenPlacement();
    // placed.scale includes this object's own localScale, so the result is the unscaled size. A
    // zero scale gives 0 instead of a division by zero.
    const float w = placed.scale.x != 0.0f ? placed.rect.width / placed.scale.x : 0.0f;
    const float h = placed.scale.y != 0.0f ? placed.rect.height / placed.scale.y : 0.0f;
    return {-pivot.x * w, -pivot.y * h, w, h};
}

void RectTransform::Stretch()
{
    anchorMin = Vector2::zero();
    anchorMax = Vector2::one();
    sizeDelta = Vector2::zero();
    anchoredPosition = Vector2::zero();
}

void RectTransform::SetSizeWithCurrentAnchors(bool horizontal, float size)
{
    const Placement parent = ParentPlacement();
    const float parentW = parent.scale.x != 0.0f ? parent.rect.width / parent.scale.x : 0.0f;
    const float parentH = parent.scale.y != 0.0f ? parent.rect.height / parent.scale.y : 0.0f;
    // Inverts the width formula in Place: for a 720 wide parent, anchors 0 to 1 and size 600,
    // sizeDelta.x = 600 - 720 = -120.
    if (horizontal)
        sizeDelta.x = size - parentW * (anchorMax.x - anchorMin.x);
    else
        sizeDelta.y = size - parentH * (anchorMax.y - anchorMin.y);
}

} // namespace engine
