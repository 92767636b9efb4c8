#pragma once

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/math/Vector3.h"

namespace engine {
class MeshRenderer;
class Rigidbody;
class Transform;
} // namespace engine

namespace Tumbla {
class GameManager;
}

// A gear that catches the stroke: the first dot ("Dot" layer) drawn through its trigger is held.
// When the stroke ends, a swinging gear (isSpin false) takes the dot body under it and lets it
// hang from its hinge joint (the body connects itself to the joint as it enters the trigger);
// a spinning gear (isSpin true, in a level whose LevelInfo has isGearSpin) takes the body under
// it and the game manager removes the body's own rigid body, so the body turns with the gear.
// A gear that held no dot drops its hinge. The gear stays at its start position; its spinBar
// turns against the held dot so the bar stays upright.
class GearView final : public engine::MonoBehaviour
{
public:
    // Authored in the level template.
    bool isSpin = false;
    engine::Ref<engine::Rigidbody> rig; // the gear's own (kinematic) body
    engine::Ref<engine::Transform> spinBar;
    engine::Ref<engine::MeshRenderer> mesh;

    // Run-time state.
    bool isSetJoin = false; // a dot is held
    bool isEndDraw = false; // the stroke has ended
    engine::Ref<engine::Transform> dot;
    engine::Vector3 startPos;

    static constexpr float RELEASE_DELAY = 0.05f;

    // Drawing-manager callbacks, registered when the gear starts (after the game manager's).
    void OnDrawComplete();
    void OnDrawOnePoint();

protected:
    void Start() override;
    void Update() override;
    void OnTriggerEnter(engine::Collider& other) override;

private:
    engine::Routine Follow(engine::Ref<Tumbla::GameManager> manager);
    void TakeSwinging(engine::Transform& body);
    engine::Routine ReleaseSwinging(engine::Ref<engine::Rigidbody> body, engine::Vector3 at);
};
