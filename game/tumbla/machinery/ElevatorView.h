#pragma once

#include "game/tumbla/machinery/ActiveItemView.h"

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/math/Vector3.h"

#include <memory>

namespace engine {
class Material;
class MeshRenderer;
class Rigidbody;
class Transform;
} // namespace engine

enum class ELECVATOR_MOVE { VERTICAL = 0, HORIZONTAL = 1 };

// An elevator of a Tumbla level: a platform (`elevator`) shuttling between two markers, pausing
// delayTime at each end. It travels either by a tween of its x or y (eased in and out towards
// `min`, linear towards `max`; the tween advances in fixed steps, so a kinematic platform is
// where the tween puts it before every physics step and carries what rests on it) or by the
// velocity of `rig`. The lit arrow shows the direction; while the elevator is off the coming
// direction's arrow blinks until the player taps it. The dot body reverses it (ChangeDirMove)
// when it would crush the body; a bomb lit by an enemy reverses it after delayTime.
//
// An elevator keeps one pending delayed move: every move and reversal stops it first, so a
// reversal during the pause at an end is neither undone nor doubled by the pause running out.
class ElevatorView final : public ActiveItemView
{
public:
    // Authored in the level template.
    ELECVATOR_MOVE type = ELECVATOR_MOVE::VERTICAL;
    bool isNegative = false; // the first move goes towards min
    engine::Ref<engine::Transform> min;
    engine::Ref<engine::Transform> max;
    float speed = 2.0f;                      // world units per second
    float delayTime = 0.3f;                  // pause at each end, and the delay of a delayed reversal
    engine::Ref<engine::Transform> elevator; // the moving platform
    engine::Ref<engine::MeshRenderer> negativeMesh;
    engine::Ref<engine::MeshRenderer> positiveMesh;
    std::shared_ptr<engine::Material> greenMar; // a lit arrow
    std::shared_ptr<engine::Material> norMar;   // an unlit arrow
    bool isMoveByVelocity = false;
    engine::Ref<engine::Rigidbody> rig; // moved when isMoveByVelocity
    float HEIGHT = 1.1f;                // platform height, for vertical ends
    float WIDTH = 4.6f;                 // platform width, for horizontal ends

    // Run-time state.
    float countTimePreMove = 0.0f; // blink timer while off
    bool statePreMove = false;     // blink phase
    bool isMoveNegative = false;   // heading towards min
    bool isMove = true;            // a velocity-driven elevator is travelling, not pausing

    static constexpr float BLINK_INTERVAL = 0.15f;
    // How close to 90 degrees a rotation about z must be for the platform to lie across.
    static constexpr float QUARTER_TURN_TOLERANCE = 1e-3f;

    bool IsMoveNegative() const { return isMoveNegative; }
    void MoveNegative();
    void MovePositive();
    // Reverses at once.
    void ChangeDirMove();
    // Stops, and reverses after delayTime.
    void ChangeDirMoveWithDelay();
    // Where the platform's centre stops at each end.
    engine::Vector3 GetPosMin() const;
    engine::Vector3 GetPosMax() const;

    void OnActive() override;

    // True for a rotation about z of 90 degrees (within the tolerance); −90 and 270 are not.
    static bool IsQuarterTurn(float degreesAboutZ);

protected:
    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void OnDestroy() override;

private:
    void StartMoving();
    void Move(bool negative);
    void StopTravel();
    void SetArrows(bool negative);
    engine::Vector3 HalfPlatform() const;
    float Along(engine::Vector3 v) const;
    engine::Routine MoveAfterDelay(bool negative);
    engine::Routine ReverseAfterDelay();
    engine::Routine ResumeAfterPause();
    void SetPending(engine::Routine routine);

    engine::Coroutine mPendingMove; // the one delayed move or reversal waiting
    engine::Vector3 mVelocity;      // of a kinematic rig, integrated each fixed step
    bool mWarned = false;
};
