#pragma once

#include "engine/math/Color.h"

namespace engine {

// Something drawn in a colour that animation and tweens may change: sprite and mesh renderers,
// images, texts. Alpha is the colour's a.
class Tintable
{
public:
    virtual ~Tintable() = default;
    virtual Color GetTint() const = 0;
    virtual void SetTint(const Color& color) = 0;
};

} // namespace engine
