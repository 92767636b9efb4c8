/*
 * Moves a platform back and forth as a chain of delayed moves. Start or OnActive makes the first
 * one; Move records the direction, lights the arrow and then drives either a tween or the rig's
 * velocity. The end of a move is seen by the tween's completion or, in velocity mode, by Update,
 * and both queue the way back through SetPending. Reversals use that same slot, so the delayed
 * move queued last is the one that runs, and a move started directly empties it.
 */
#include "game/tumbla/machinery/ElevatorView.h"

#include "game/tumbla/flow/GameManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/physics3d/BoxCollider.h"
#include "engine/physics3d/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/services/Log.h"
#include "engine/tween/DOTween.h"
#include "engine/tween/TransformTweens.h"

#include <cmath>
#include <utility>

using namespace engine;

bool ElevatorView::IsQuarterTurn(float degreesAboutZ)
{
    // Repeat wraps the angle into 0 to 360 first, so -270 becomes 90 and passes, while -90 becomes
    // 270, is 180 off and fails.
    return std::fabs(Mathf::Repeat(degreesAboutZ, 360.0f) - 90.0f) <= QUARTER_TURN_TOLERANCE;
}

void ElevatorView::Start()
{
    ActiveItemView::Start();
    // This comes before StartMoving because the tween's target is worked out from WIDTH and
    // HEIGHT. With the defaults, a platform turned by 90 degrees gets a WIDTH of 1.1 and a HEIGHT
    // of 4.6.
    if (IsQuarterTurn(transform().localEulerAngles().z))
        std::swap(HEIGHT, WIDTH);
    if (isActive)
        StartMoving();
    if (Tumbla::GameManager* manager = Tumbla::GameManager::Instance)
        manager->AddActiveItem(this);
}

void ElevatorView::OnDestroy()
{
    StopTravel();
}

void ElevatorView::StartMoving()
{
    if (isNegative)
        MoveNegative();
    else
        MovePositive();
}

void ElevatorView::OnActive()
{
    ActiveItemView::OnActive();
    if (Tumbla::GameManager* manager = Tumbla::GameManager::Instance)
        manager->ActiveItem(this);
    StartMoving();
    if (BoxCollider* box = GetComponent<BoxCollider>())
        box->SetIsTrigger(true);
}

// ---- ends -----------------------------------------------------------------------------------

Vector3 ElevatorView::HalfPlatform() const
{
    const Vector3 scale = elevator ? elevator->localScale() : Vector3::one();
    if (type == ELECVATOR_MOVE::HORIZONTAL)
        return {WIDTH * scale.x * 0.5f, 0.0f, 0.0f};
    return {0.0f, HEIGHT * scale.y * 0.5f, 0.0f};
}

Vector3 ElevatorView::GetPosMin() const
{
    // Without a marker the end is the platform's own position, so a tween towards it has no
    // distance to cover and a duration of 0.
    if (!min)
        return elevator ? elevator->position() : transform().position();
    // The platform's edge meets the marker, not its centre: with a half height of 0.55, a min at y
    // = 0 stops the centre at 0.55, and a max at y = 5 stops it at 4.45.
    return min->position() + HalfPlatform();
}

Vector3 ElevatorView::GetPosMax() const
{
    if (!max)
        return elevator ? elevator->position() : transform().position();
    return max->position() - HalfPlatform();
}

float ElevatorView::Along(Vector3 v) const
{
    return type == ELECVATOR_MOVE::HORIZONTAL ? v.x : v.y;
}

// ---- travel ---------------------------------------------------------------------------------

void ElevatorView::MoveNegative()
{
    Move(true);
}

void ElevatorView::MovePositive()
{
    Move(false);
}

void ElevatorView::SetArrows(bool negative)
{
    if (positiveMesh)
        positiveMesh->SetMaterial(negative ? norMar : greenMar);
    if (negativeMesh)
        negativeMesh->SetMaterial(negative ? greenMar : norMar);
}

void ElevatorView::Move(bool negative)
{
    SetPending({});
    isMoveNegative = negative;
    SetArrows(negative);
    // The negated test also refuses NaN, and it leaves a positive divisor for the duration below.
    if (!(speed > 0.0f)) {
        if (!mWarned)
            Debug::LogWarningf("ElevatorView '{}': speed {} is not positive; it stays still", gameObject().name, speed);
        mWarned = true;
        return;
    }
    if (isMoveByVelocity) {
        if (!rig) {
            if (!mWarned)
                Debug::LogWarningf("ElevatorView '{}': moved by velocity without a rig; it stays still",
                                   gameObject().name);
            mWarned = true;
            return;
        }
        const float signed_ = negative ? -speed : speed;
        mVelocity = type == ELECVATOR_MOVE::HORIZONTAL ? Vector3{signed_, 0.0f, 0.0f} : Vector3{0.0f, signed_, 0.0f};
        // A dynamic rig moves by this velocity itself; for a kinematic one FixedUpdate applies the
        // stored mVelocity.
        rig->SetVelocity(mVelocity);
        return;
    }
    if (!elevator) {
        if (!mWarned)
            Debug::LogWarningf("ElevatorView '{}': no elevator platform; it stays still", gameObject().name);
        mWarned = true;
        return;
    }
    StopTravel();
    const Vector3 target = negative ? GetPosMin() : GetPosMax();
    // 6 units at speed 2 take 3 s; with easing, speed is therefore the average, not the peak.
    const float duration = Vector3::Distance(elevator->position(), target) / speed;
    Transform& platform = *elevator;
    Tween tween = type == ELECVATOR_MOVE::HORIZONTAL ? DOMoveX(platform, target.x, duration)
                                                     : DOMoveY(platform, target.y, duration);
    const Ref<ElevatorView> self = this;
    tween.SetEase(negative ? Ease::InOutSine : Ease::Linear).SetUpdate(UpdateType::Fixed).OnComplete([self, negative] {
        if (!self)
            return;
        // Only the move towards min stops the flag: it matters to velocity-driven elevators alone.
        if (negative)
            self->isMove = false;
        self->SetPending(self->MoveAfterDelay(!negative));
    });
}

void ElevatorView::StopTravel()
{
    if (elevator)
        DOTween::Kill(elevator.Get());
}

void ElevatorView::ChangeDirMove()
{
    StopTravel();
    SetPending({});
    // A reversal ends a velocity-driven pause: the pause's own resumption was just dropped.
    isMove = true;
    // During a pause isMoveNegative still holds the finished direction, so reversing then starts
    // the way back early.
    if (isMoveNegative)
        MovePositive();
    else
        MoveNegative();
}

void ElevatorView::ChangeDirMoveWithDelay()
{
    StopTravel();
    SetPending(ReverseAfterDelay());
}

void ElevatorView::SetPending(Routine routine)
{
    if (mPendingMove)
        StopCoroutine(mPendingMove);
    mPendingMove = {};
    if (routine.valid())
        mPendingMove = StartCoroutine(std::move(routine));
}

Routine ElevatorView::MoveAfterDelay(bool negative)
{
    co_await WaitForSeconds{delayTime};
    // Emptied before moving, because Move calls SetPending({}), which would otherwise stop the
    // coroutine that is running this code.
    mPendingMove = {};
    if (negative) {
        MoveNegative();
    } else {
        isMove = true;
        MovePositive();
    }
}

Routine ElevatorView::ReverseAfterDelay()
{
    co_await WaitForSeconds{delayTime};
    mPendingMove = {};
    ChangeDirMove();
}

Routine ElevatorView::ResumeAfterPause()
{
    co_await WaitForSeconds{delayTime};
    mPendingMove = {};
    isMove = true;
    Move(!isMoveNegative);
}

// ---- per frame ------------------------------------------------------------------------------

void ElevatorView::Update()
{
    if (!isActive) {
        countTimePreMove += Time::deltaTime;
        if (countTimePreMove >= BLINK_INTERVAL) {
            countTimePreMove = 0.0f;
            statePreMove = !statePreMove;
            MeshRenderer* arrow = isNegative ? negativeMesh.Get() : positiveMesh.Get();
            if (arrow)
                arrow->SetMaterial(statePreMove ? greenMar : norMar);
        }
    }
    if (!isMoveByVelocity || !rig || !isMove)
        return;
    const float at = Along(rig->transform().position());
    const bool passed = isMoveNegative ? at < Along(GetPosMin()) : at > Along(GetPosMax());
    if (!passed)
        return;
    // Cleared so that the next frames, with the body still past the end, do not queue the pause
    // anew and restart its wait.
    isMove = false;
    mVelocity = Vector3::zero();
    rig->SetVelocity(mVelocity);
    SetPending(ResumeAfterPause());
}

void ElevatorView::FixedUpdate()
{
    // A kinematic body has no velocity of its own to keep: it goes where its transform is put
    // before each step, which also carries what rests on it.
    if (!isMoveByVelocity || !rig || !rig->isKinematic() || mVelocity.sqrMagnitude() == 0.0f)
        return;
    Transform& body = rig->transform();
    // At speed 2 and a step of 0.02 s the body moves 0.04 units.
    body.SetPosition(body.position() + mVelocity * Time::fixedDeltaTime);
}
