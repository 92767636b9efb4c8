#pragma once

#include "game/tumbla/machinery/ActiveItemView.h"

#include "engine/core/Ref.h"

namespace engine {
class Rigidbody;
}

// A wheel of a Tumbla level. This is the part the level flow relies on: it registers with the
// game manager as a wheel and a switchable item when it starts, and the level ends by rest only
// once every wheel is on and still (CheckEnd). Its tap, materials and gear hook come later.
class WheelView final : public ActiveItemView
{
public:
    engine::Ref<engine::Rigidbody> rig; // authored: the wheel's body

    // True when the wheel is on and its body moves no faster than sqrt(0.001); false without a body.
    bool CheckEnd() const;

protected:
    void Start() override;
};
