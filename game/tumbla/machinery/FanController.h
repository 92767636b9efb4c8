#pragma once

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

namespace engine {
class Rigidbody;
}

namespace Tumbla {

// A fan's stream, a trigger volume: it blows one dot body at a time, the first collider tagged
// "Dot" whose own object carries the rigid body, until that object leaves. The push is applied
// once per physics step, scaled so that it equals `force` applied once per frame at 60 frames a
// second: the same push on any frame rate.
class FanController final : public engine::MonoBehaviour
{
public:
    engine::Vector3 force;                   // authored: the push, as if applied each 60 Hz frame
    engine::Ref<engine::Rigidbody> rigForce; // the body blown now, or none

    static constexpr float DESIGN_FRAME_RATE = 60.0f;

protected:
    void FixedUpdate() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
};

} // namespace Tumbla
