#pragma once

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"

#include <vector>

namespace engine {
class GameObject;
class Rigidbody;
class Transform;
} // namespace engine

class ElevatorView;

// The dot body's senses, added by the game manager to the first dot when the stroke ends.
// It reports when the body has come to rest (velocity exactly zero, tested every frame once
// 0.5 s have passed since the last report), breaks enemies and allies on first contact,
// reverses elevators that would crush the body against a floor ("Floor" touched) or a
// "Ceiling", and hooks the body to the first "Gear" trigger it enters.
class DotView final : public engine::MonoBehaviour
{
public:
    std::vector<engine::Ref<engine::GameObject>> listCollision; // enemies, allies, elevator parts touched
    std::vector<engine::Ref<ElevatorView>> listElevatorView;    // elevators touched
    std::vector<engine::Ref<engine::GameObject>> listFloor;     // "Floor" objects touched now
    bool isCheckFloor = true;
    bool isCheckCeiling = true;
    bool isSetGear = false;
    engine::Ref<engine::Transform> gear; // the first gear entered
    bool checkVelocity = false;          // the rest test runs
    float countTimeCheck = 0.0f;         // seconds since the last rest report
    engine::Ref<engine::Rigidbody> rig;  // taken when the component starts

    static constexpr float REST_CHECK_INTERVAL = 0.5f;
    static constexpr float REARM_DELAY = 0.2f;

    void SetCheckVelocity() { checkVelocity = true; }
    engine::Transform* GetGear() const { return gear.Get(); }

protected:
    void Start() override;
    void Update() override;
    void OnCollisionEnter(const engine::Collision& collision) override;
    void OnCollisionExit(const engine::Collision& collision) override;
    void OnTriggerEnter(engine::Collider& other) override;

private:
    // True (and remembered) the first time `object` is seen.
    bool FirstContact(engine::GameObject& object);
    void CheckElevator(engine::Transform& part);
    void CheckCeiling();
    engine::Routine RearmFloor();
    engine::Routine RearmCeiling();
};
