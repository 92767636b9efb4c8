/*
 * Builds tweens that animate one property of a component. Each function hands DOTween a getter and
 * a setter for that property, then names the component as the target. The tween writes the same
 * fields that layout and drawing read, so no further call is needed to show the change.
 */
#include "engine/ui/UiTweens.h"

#include "engine/render/SpriteRenderer.h"
#include "engine/tween/DOTween.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {
// Shared by the three anchored position tweens; `axes` selects which components of `to` count.
Tween AnchorAxes(RectTransform& rect, Vector2 to, float duration, unsigned axes, bool snapping)
{
    // The lambdas outlive this call, so they copy a pointer to the component. SetTarget ties the
    // tween to that component, which must not be gone while the lambdas can still run.
    RectTransform* r = &rect;
    return DOTween::ToAxis<Vector2>([r] { return r->anchoredPosition; }, [r](Vector2 v) { r->anchoredPosition = v; },
                                    to, duration, axes, snapping)
        .SetTarget(rect);
}
} // namespace

Tween DOAnchorPos(RectTransform& rect, Vector2 to, float duration, bool snapping)
{
    return AnchorAxes(rect, to, duration, AxisX | AxisY, snapping);
}

Tween DOAnchorPosX(RectTransform& rect, float to, float duration, bool snapping)
{
    // The 0 only fills the vector: y is not in the axis mask, so it is not animated towards 0.
    return AnchorAxes(rect, {to, 0.0f}, duration, AxisX, snapping);
}

Tween DOAnchorPosY(RectTransform& rect, float to, float duration, bool snapping)
{
    return AnchorAxes(rect, {0.0f, to}, duration, AxisY, snapping);
}

Tween DOSizeDelta(RectTransform& rect, Vector2 to, float duration, bool snapping)
{
    RectTransform* r = &rect;
    // The box grows about its pivot: at scale 1 with pivot.x 0.5, going from 100 to 200 wide moves
    // each side out by 50.
    return DOTween::ToAxis<Vector2>([r] { return r->sizeDelta; }, [r](Vector2 v) { r->sizeDelta = v; }, to, duration,
                                    AxisX | AxisY, snapping)
        .SetTarget(rect);
}

Tween DOShakeAnchorPos(RectTransform& rect, float duration, float strength, int vibrato, float randomness,
                       bool snapping, bool fadeOut)
{
    RectTransform* r = &rect;
    return DOTween::Shake2D([r] { return r->anchoredPosition; }, [r](Vector2 v) { r->anchoredPosition = v; }, duration,
                            strength, vibrato, randomness, snapping, fadeOut)
        .SetTarget(rect);
}

Tween DOColor(Graphic& graphic, Color to, float duration)
{
    Graphic* g = &graphic;
    // On a Text each new colour makes a new key, so the label is rasterised again as the colour
    // moves.
    return DOTween::To<Color>([g] { return g->color; }, [g](Color c) { g->color = c; }, to, duration)
        .SetTarget(graphic);
}

Tween DOFade(Graphic& graphic, float to, float duration)
{
    Graphic* g = &graphic;
    // Leaves red, green and blue alone, so a fading Text keeps reusing its picture.
    return DOTween::ToAlpha([g] { return g->color; }, [g](Color c) { g->color = c; }, to, duration).SetTarget(graphic);
}

Tween DOColor(SpriteRenderer& renderer, Color to, float duration)
{
    SpriteRenderer* s = &renderer;
    return DOTween::To<Color>([s] { return s->color; }, [s](Color c) { s->color = c; }, to, duration)
        .SetTarget(renderer);
}

Tween DOFade(SpriteRenderer& renderer, float to, float duration)
{
    SpriteRenderer* s = &renderer;
    return DOTween::ToAlpha([s] { return s->color; }, [s](Color c) { s->color = c; }, to, duration).SetTarget(renderer);
}

Tween DOFade(CanvasGroup& group, float to, float duration)
{
    CanvasGroup* g = &group;
    // Alpha is a plain float here, so no colour has to be read and written back.
    return DOTween::To<float>([g] { return g->alpha; }, [g](float a) { g->alpha = a; }, to, duration).SetTarget(group);
}

Tween DOFillAmount(Image& image, float to, float duration)
{
    Image* i = &image;
    // Goes through the image's accessors rather than a field, so values from an ease that
    // overshoots also pass through SetFillAmount.
    return DOTween::To<float>([i] { return i->fillAmount(); }, [i](float a) { i->SetFillAmount(a); }, to, duration)
        .SetTarget(image);
}

} // namespace engine
