/*
 * Steers a bee through three phases: a tween to its entry point, homing on the pet, then wandering
 * between random points near it. Init must run first, as it sets the targets and clears the phase
 * flags. The tween's end or a collision sets mIsCompleteMoveTween, which lets FixedUpdate drive
 * the target joint; mCompleteMoveCase then selects wandering over homing. Update only picks new
 * wander points, while physics changes stay in FixedUpdate.
 */
#include "game/hivora/actors/BeeMovement.h"

#include "game/hivora/actors/LevelController.h"
#include "game/hivora/actors/Player.h"
#include "game/hivora/flow/GameManager.h"
#include "game/hivora/screens/SoundController.h"

#include "game/core/Tag.h"

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/physics2d/Collision2D.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "engine/physics2d/TargetJoint2D.h"
#include "engine/tween/TransformTweens.h"

#include <algorithm>
#include <cmath>

using namespace engine;

void BeeMovement::Awake()
{
    mRig = GetComponent<Rigidbody2D>();
}

void BeeMovement::Init(Transform* lookAt1, LevelController* lvcontroller, Transform* lookAt2)
{
    if (SoundController* sound = SoundController::Instance.Get())
        SoundController::PlaySoundEffect(sound->BeeSound);
    if (animator && animator->HasState(mAnimationName))
        animator->Play(mAnimationName);
    mLevelController = lvcontroller;
    mLookAt1 = lookAt1;
    mLookAt2 = lookAt2;
    mTargetJoint = GetComponent<TargetJoint2D>();
    mCompleteMoveCase = false;
    mIsForceToTarget = false;
    mIsCompleteMoveTween = false;
    mPlayer = lookAt2 ? lookAt2->GetComponent<Player>() : nullptr;
    const Vector2 first = mPlayer ? mPlayer->FirstTarget() : Vector2::zero();
    mTarget = {first.x, first.y, 0.0f};
    mIsHitSomeThing = false;
    mTimeAlive = 0.0f;
    // Without an entry point no tween starts, so the joint gets no target until a collision sets
    // the flags.
    if (!lookAt1)
        return;
    // The callback holds a Ref and checks it, because the bee may be gone before the half second
    // is over.
    DOMove(transform(), lookAt1->position(), 0.5f).SetEase(Ease::Linear).OnComplete([self = Ref<BeeMovement>(this)] {
        BeeMovement* bee = self.Get();
        if (!bee)
            return;
        bee->mCompleteMoveCase = false;
        bee->mIsCompleteMoveTween = true;
        bee->mIsForceToTarget = true;
        DOKill(bee->transform());
    });
}

void BeeMovement::NewTarget()
{
    if (!mPlayer)
        return;
    const Vector2 p = mPlayer->RandomTarget();
    mTarget = {p.x, p.y, 0.0f};
}

void BeeMovement::Update()
{
    // Despite its name, this flag marks a timer: 1.5 s after Init the bee picks a new point once.
    if (!mIsHitSomeThing) {
        mTimeAlive += Time::deltaTime;
        if (mTimeAlive > 1.5f) {
            NewTarget();
            mIsHitSomeThing = true;
        }
    }
    const Vector3 p = transform().position();
    if (Vector2::Distance({p.x, p.y}, {mTarget.x, mTarget.y}) < 0.1f)
        NewTarget();
}

void BeeMovement::FixedUpdate()
{
    if (!mRig || !mLookAt2)
        return;
    const Vector2 v = mRig->velocity();
    const float speed = v.magnitude();
    // Scaling keeps the direction: speed 10 is halved to 5, and speed 1 is tripled to 3. A body
    // almost at rest has no usable direction and is left alone.
    if (speed > MAX_SPEED)
        mRig->SetVelocity(v * (MAX_SPEED / speed));
    else if (speed < MIN_SPEED && speed > 0.00001f)
        mRig->SetVelocity(v * (PUSH_SPEED / speed));

    if (mIsForceToTarget)
        rotateTowards(mLookAt2->position(), true);
    else if (mLookAt1)
        rotateTowards(mLookAt1->position(), false);

    const Vector3 self = transform().position();
    const Vector3 pet = mLookAt2->position();
    distance = Vector2::Distance({self.x, self.y}, {pet.x, pet.y});
    test = mCompleteMoveCase;
    test1 = mIsCompleteMoveTween;
    // The flag makes this stop happen once; braking on every step would pin the bee near the pet.
    if (distance < CLOSE_DISTANCE && !mCompleteMoveCase) {
        mRig->SetVelocity(Vector2::zero());
        mCompleteMoveCase = true;
    }
    if (!mIsCompleteMoveTween || !mTargetJoint)
        return;
    if (mCompleteMoveCase) {
        mTargetJoint->SetTarget({mTarget.x, mTarget.y});
        return;
    }
    Vector2 d{pet.x - self.x, pet.y - self.y};
    const float length = d.magnitude();
    if (length > 0.0f)
        d = d / length;
    // With moveSpeed 5 and a 0.02 s step, t is 0.1, so the joint's target lies 0.1 units ahead;
    // the clamp caps it at one unit.
    const float t = std::clamp(Time::fixedDeltaTime * moveSpeed, 0.0f, 1.0f);
    mTargetJoint->SetTarget(Vector2{self.x, self.y} + d * t);
}

void BeeMovement::rotateTowards(Vector3 to, bool towardPet)
{
    const Vector3 self = transform().position();
    const Vector2 d{to.x - self.x, to.y - self.y};
    if (d.magnitude() <= 0.0f)
        return;
    // The offset turns the body's down side toward the pet, but its up side toward the entry
    // point.
    const float angle = std::atan2(d.y, d.x) * Mathf::Rad2Deg + (towardPet ? 90.0f : -90.0f);
    const Quaternion wanted = Quaternion::Euler(0.0f, 0.0f, angle);
    const Quaternion now = Quaternion::Euler(0.0f, 0.0f, mRig->rotation());
    // A 0.02 s step covers a fifth of the remaining turn, so the rotation eases out.
    const Quaternion turned = Quaternion::Slerp(now, wanted, 10.0f * Time::fixedDeltaTime);
    mRig->SetRotation(turned.eulerAngles().z);
}

void BeeMovement::OnCollisionEnter2D(const Collision2D& collision)
{
    const GameObject* other = collision.collider ? &collision.collider->gameObject() : collision.gameObject;
    if (!other)
        return;
    const std::string& tag = other->tag;
    if (tag == Tag::PET || tag == Tag::PLAYER || tag == Tag::DRAWING_OBJECT || tag == Tag::WALL || tag == Tag::THORN) {
        // A hit cuts the entry flight short, so the flags are set by hand to go straight to
        // wandering.
        DOKill(transform());
        mCompleteMoveCase = true;
        mIsCompleteMoveTween = true;
        mIsForceToTarget = true;
        NewTarget();
    } else if (tag == Tag::ENEMY) {
        if (Hivora::GameManager* game = Hivora::GameManager::Instance.Get())
            game->RemoveBee(&gameObject());
    }
}
