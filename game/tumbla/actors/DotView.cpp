/*
 * Turns the contacts of one body into hits, elevator reversals and a gear link, sorted by the tag
 * of what it touches. FirstContact fills listCollision, which limits hits to an object's first
 * contact, while listFloor holds the floors being touched. CheckElevator gathers elevators in
 * listElevatorView, and a later ceiling contact reverses them all through CheckCeiling.
 * Separately, Update tells the game manager when the body is at rest.
 */
#include "game/tumbla/actors/DotView.h"

#include "game/tumbla/actors/AllianceView.h"
#include "game/tumbla/actors/EnemyView.h"
#include "game/tumbla/flow/GameManager.h"
#include "game/tumbla/machinery/ElevatorView.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics3d/Collider.h"
#include "engine/physics3d/Collision.h"
#include "engine/physics3d/HingeJoint.h"
#include "engine/physics3d/Rigidbody.h"
#include "engine/services/Log.h"

#include <algorithm>

using namespace engine;

namespace {

template <typename T> bool Contains(const std::vector<Ref<T>>& list, const T* item)
{
    return std::any_of(list.begin(), list.end(), [item](const Ref<T>& r) { return r.Get() == item; });
}

ElevatorView* ElevatorOnParent(const Transform& part)
{
    // The component is looked up on the direct parent of the part, not on the part itself; a part
    // without a parent gives null.
    return part.parent() ? part.parent()->gameObject().GetComponent<ElevatorView>() : nullptr;
}

} // namespace

void DotView::Start()
{
    rig = GetComponent<Rigidbody>();
}

void DotView::Update()
{
    if (!checkVelocity || !rig)
        return;
    countTimeCheck += Time::deltaTime;
    // The timer restarts only when rest is found. Once the interval has passed, a moving body is
    // tested every frame and reported in the first one with zero velocity.
    if (countTimeCheck >= REST_CHECK_INTERVAL && rig->velocity().sqrMagnitude() == 0.0f) {
        countTimeCheck = 0.0f;
        if (Tumbla::GameManager* manager = Tumbla::GameManager::Instance)
            manager->CheckVelocityEnd();
    }
}

bool DotView::FirstContact(GameObject& object)
{
    // OnCollisionExit does not take objects off this list, so touching, parting and touching again
    // is still one first contact.
    if (Contains(listCollision, &object))
        return false;
    listCollision.emplace_back(&object);
    return true;
}

void DotView::OnCollisionEnter(const Collision& collision)
{
    // Contacts reach a switched-off sensor too (a wheel not yet tapped): it acts on none.
    if (!collision.transform || !enabled())
        return;
    Transform& other = *collision.transform;
    GameObject& object = other.gameObject();
    if (object.CompareTag("Enemy")) {
        if (FirstContact(object)) {
            if (EnemyView* enemy = object.GetComponent<EnemyView>())
                enemy->OnHit(0.0f, "Dot");
            else
                Debug::LogWarning(fmt::format("DotView: '{}' is tagged Enemy but has no EnemyView", object.name));
        }
    } else if (object.CompareTag("Alliance")) {
        if (FirstContact(object)) {
            if (AllianceView* ally = object.GetComponent<AllianceView>())
                ally->OnHit(0.0f, "Dot");
            else
                Debug::LogWarning(fmt::format("DotView: '{}' is tagged Alliance but has no AllianceView", object.name));
        }
    } else if (object.CompareTag("Ceiling")) {
        CheckCeiling();
    } else if (object.CompareTag("Floor")) {
        if (!Contains(listFloor, &object))
            listFloor.emplace_back(&object);
    } else if (object.CompareTag("Elevator")) {
        CheckElevator(other);
    } else if (object.CompareTag("ElevatorParent")) {
        // The second child serves as the part. Its parent is the object hit, so ElevatorOnParent
        // looks for the elevator there.
        if (other.childCount() > 1)
            CheckElevator(other.GetChild(1));
    }
}

void DotView::OnCollisionExit(const Collision& collision)
{
    if (!collision.transform || !collision.transform->gameObject().CompareTag("Floor"))
        return;
    const GameObject* object = &collision.transform->gameObject();
    // Dead references go too, since a destroyed floor left in the list would still count as floor
    // contact in CheckElevator.
    std::erase_if(listFloor, [object](const Ref<GameObject>& r) { return !r || r.Get() == object; });
}

void DotView::OnTriggerEnter(Collider& other)
{
    if (!enabled())
        return;
    GameObject& object = other.gameObject();
    if (object.CompareTag("Elevator")) {
        CheckElevator(other.transform());
    } else if (object.CompareTag("Gear") && !isSetGear) {
        gear = &other.transform();
        HingeJoint* hinge = object.GetComponent<HingeJoint>();
        if (Rigidbody* body = GetComponent<Rigidbody>(); hinge && body)
            hinge->SetConnectedBody(body);
        // Set even when the hinge or the body is missing, so only the first gear touched is ever
        // considered.
        isSetGear = true;
    }
}

void DotView::CheckElevator(Transform& part)
{
    ElevatorView* elevator = ElevatorOnParent(part);
    // Two parts of one elevator are two first contacts, but the last test keeps a single entry; a
    // double one would make CheckCeiling reverse the elevator twice.
    if (FirstContact(part.gameObject()) && elevator && !Contains(listElevatorView, elevator))
        listElevatorView.emplace_back(elevator);
    // Runs on repeated contacts as well, but only while a floor is touched. The check is spent
    // even if the elevator is missing or not moving negative.
    if (!listFloor.empty() && isCheckFloor) {
        isCheckFloor = false;
        if (elevator && elevator->isMoveNegative)
            elevator->ChangeDirMove();
        StartCoroutine(RearmFloor());
    }
}

void DotView::CheckCeiling()
{
    if (!isCheckCeiling)
        return;
    // Cleared before the reversal, so further ceiling contacts are ignored until RearmCeiling
    // resumes and do not turn the elevators back at once.
    isCheckCeiling = false;
    Debug::Log(std::to_string(listElevatorView.size()));
    for (const Ref<ElevatorView>& elevator : listElevatorView)
        if (elevator)
            elevator->ChangeDirMove();
    StartCoroutine(RearmCeiling());
}

Routine DotView::RearmFloor()
{
    co_await WaitForSeconds{REARM_DELAY};
    isCheckFloor = true;
}

// Has its own flag, so a floor reversal does not hold up a ceiling one, nor the other way round.
Routine DotView::RearmCeiling()
{
    co_await WaitForSeconds{REARM_DELAY};
    isCheckCeiling = true;
}
