#pragma once

#include "engine/core/Component.h"
#include "engine/core/Tintable.h"

// A coloured thing for animation to tint, standing in for a renderer.
class TintProbe final : public engine::Component, public engine::Tintable
{
public:
    engine::Color GetTint() const override { return color; }
    void SetTint(const engine::Color& c) override { color = c; }

    engine::Color color = engine::Color::white();
};
