#pragma once

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

#include <string>

namespace engine {
class Animator;
class Rigidbody2D;
class TargetJoint2D;
class Transform;
} // namespace engine

class LevelController;
class Player;

// A bee: a small 2D body pulled by its own target joint. It flies to its entry point (a 0.5 s
// tween), then homes in on its pet a short step at a time; within 3 units of the pet, or after
// it bounced off the pet, the wall, a side wall or a thorn, it circles random points around
// the pet. Its speed is kept between 2 and 5. An enemy removes it.
class BeeMovement final : public engine::MonoBehaviour
{
public:
    // ---- authored (template) -------------------------------------------------------------
    float moveSpeed = 5.0f;
    float turn_speed = 1.0f;
    engine::Ref<engine::Animator> animator;
    std::string mAnimationName = "bee";

    // ---- run-time state -------------------------------------------------------------------
    bool mCompleteMoveCase = false;
    engine::Ref<engine::TargetJoint2D> mTargetJoint;
    bool mIsForceToTarget = false;
    engine::Ref<LevelController> mLevelController;
    bool mIsCompleteMoveTween = false;
    engine::Ref<engine::Transform> mLookAt1;
    engine::Ref<engine::Transform> mLookAt2;
    engine::Ref<Player> mPlayer;
    engine::Vector3 mTarget;
    bool mIsHitSomeThing = false;
    float mTimeAlive = 0.0f;
    engine::Ref<engine::Rigidbody2D> mRig;
    float distance = 0.0f;
    bool test = false;
    bool test1 = false;

    void Init(engine::Transform* lookAt1, LevelController* lvcontroller, engine::Transform* lookAt2);

    static constexpr float MAX_SPEED = 5.0f;
    static constexpr float MIN_SPEED = 2.0f;
    static constexpr float PUSH_SPEED = 3.0f;
    static constexpr float CLOSE_DISTANCE = 3.0f;

protected:
    void Awake() override;
    void Update() override;
    void FixedUpdate() override;
    void OnCollisionEnter2D(const engine::Collision2D& collision) override;

private:
    void NewTarget();
    void rotateTowards(engine::Vector3 to, bool towardPet);
};
