#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Tintable.h"
#include "engine/ui/RectTransform.h"

namespace engine {

class Painter;

// Base of what a canvas draws (images, texts). `color` is the authored colour; widgets add a
// state tint on top (a pressed button darkens) without touching it, so tweens of the colour
// and the pressed look do not fight. With raycastTarget the graphic catches the pointer.
class Graphic : public Behaviour, public Tintable
{
public:
    // Authored.
    Color color = Color::white();
    bool raycastTarget = true;

    Color GetTint() const override { return color; }
    void SetTint(const Color& c) override { color = c; }

    void SetStateTint(const Color& tint) { mStateTint = tint; }
    Color stateTint() const { return mStateTint; }

    // Draws into `box` (screen pixels and pixels per canvas unit); `alpha` is the opacity of the
    // canvas groups above it.
    virtual void Draw(Painter& painter, const RectTransform::Placement& box, float alpha) = 0;

protected:
    Color DrawColor(float alpha) const
    {
        Color c = color * mStateTint;
        c.a *= alpha;
        return c;
    }

private:
    Color mStateTint = Color::white();
};

} // namespace engine
