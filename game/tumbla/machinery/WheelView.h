#pragma once

#include "game/tumbla/machinery/ActiveItemView.h"

#include "engine/core/Ref.h"

#include <memory>

namespace engine {
class Material;
class MeshRenderer;
class Rigidbody;
} // namespace engine

class DotView;

// A wheel of a Tumbla level. Off, it hangs still (its body kinematic, without gravity, its
// dot sensor switched off, `mesh` in unActiveMar); the player's tap switches it on: it falls
// and rolls and, through its own DotView, breaks enemies and allies as the dot body does. The
// level ends by rest only once every wheel is on and still (CheckEnd).
class WheelView final : public ActiveItemView
{
public:
    // Authored in the level template.
    engine::Ref<DotView> dotView; // the wheel's own sensor
    engine::Ref<engine::Rigidbody> rig;
    engine::Ref<engine::MeshRenderer> mesh;
    std::shared_ptr<engine::Material> unActiveMar;
    std::shared_ptr<engine::Material> normalMar;

    static constexpr float REST_SQR_SPEED = 0.001f;

    // True when the wheel is on and its body moves no faster than sqrt(0.001); false without a
    // body, so a wheel without one holds the rest ending for good.
    bool CheckEnd() const;

    // Switches the wheel on (silent when it already is): gravity, dynamic, sensor on.
    void OnActive() override;

protected:
    void Start() override;
    void SetUnActive() override;
    void OnTap() override;
};
