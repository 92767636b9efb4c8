#pragma once

#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"

#include <memory>

namespace engine {

// A sprite (or, without one, a plain box of `color`) stretched over its rectangle.
// Filled images show only part of it: fillAmount 0..1 of the width (Horizontal, from the left
// or, fillOrigin 1, the right), of the height (Vertical, bottom or top) or of a full turn about
// the centre (Radial360, starting at the bottom, right, top or left for fillOrigin 0..3).
class Image final : public Graphic
{
public:
    enum class Type { Simple, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial360 };

    // Authored.
    std::shared_ptr<Sprite> sprite;
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    int fillOrigin = 0;
    bool fillClockwise = true;
    bool preserveAspect = false;

    float fillAmount() const { return mFillAmount; }
    // Clamped to 0..1.
    void SetFillAmount(float amount);
    // Sizes the rectangle to the sprite's own size (100 canvas units per world unit).
    void SetNativeSize();

    void Draw(Painter& painter, const RectTransform::Placement& box, float alpha) override;

private:
    Rect FittedRect(const Rect& box) const;

    float mFillAmount = 1.0f;
};

} // namespace engine
