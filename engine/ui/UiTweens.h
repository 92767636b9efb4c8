#pragma once

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/tween/Tween.h"

// Tween shortcuts for widgets and sprites, as free functions taking the component first:
//   DOAnchorPosY(panel, 0.0f, 0.3f).SetEase(Ease::OutBack);  DOFade(group, 0.0f, 0.2f).SetUpdate(true);
// Each tween targets the component it animates: DOKill(component) / DOTween::Kill(component)
// find it, and destroying the object ends it quietly (OnKill fires, OnComplete does not).
// Every tween starts from the value the component has when the tween first moves.
namespace engine {

class CanvasGroup;
class Graphic;
class Image;
class RectTransform;
class SpriteRenderer;

Tween DOAnchorPos(RectTransform& rect, Vector2 to, float duration, bool snapping = false);
// One axis; the other keeps whatever it is when each update writes.
Tween DOAnchorPosX(RectTransform& rect, float to, float duration, bool snapping = false);
Tween DOAnchorPosY(RectTransform& rect, float to, float duration, bool snapping = false);
Tween DOSizeDelta(RectTransform& rect, Vector2 to, float duration, bool snapping = false);
// Shakes the anchored position (in canvas units) and returns it to rest.
Tween DOShakeAnchorPos(RectTransform& rect, float duration, float strength = 100.0f, int vibrato = 10,
                       float randomness = 90.0f, bool snapping = false, bool fadeOut = true);

// The authored colour of an image or a text (not the pressed or disabled look a widget adds).
Tween DOColor(Graphic& graphic, Color to, float duration);
// Only the alpha of the colour.
Tween DOFade(Graphic& graphic, float to, float duration);
Tween DOColor(SpriteRenderer& renderer, Color to, float duration);
Tween DOFade(SpriteRenderer& renderer, float to, float duration);
// The group's opacity, which multiplies into everything below it.
Tween DOFade(CanvasGroup& group, float to, float duration);
// A filled image's fill amount (kept within 0..1 by the image).
Tween DOFillAmount(Image& image, float to, float duration);

} // namespace engine
