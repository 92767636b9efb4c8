#pragma once

#include "game/tumbla/flow/FRICTION_TYPE.h"

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"

// Per-level settings of the dot body, carried (optionally) by a level template. Instance is the
// live one, cleared when it is destroyed. Without one the body gets half friction, gravity and
// the default mass.
class LevelInfo final : public engine::MonoBehaviour
{
public:
    static inline engine::Ref<LevelInfo> Instance;

    // Authored in the level template.
    FRICTION_TYPE frictionType = FRICTION_TYPE::NO_FRICTION; // the dot body's friction material
    bool isGearSpin = false;       // the body starts without gravity and may be taken by a gear
    float mass = 1.0f;             // the body's mass; 1 keeps the rigid body's default
    bool isCreateCollider = false; // one extra capsule per dot on the body's root

    FRICTION_TYPE FrictionType() const { return frictionType; }
    bool IsGearSpin() const { return isGearSpin; }
    float Mass() const { return mass; }

protected:
    void Awake() override;
    void OnDestroy() override;
};
