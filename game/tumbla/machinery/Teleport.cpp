/*
 * Shifts whatever enters a trigger volume by the offset to endPos. The 2D and 3D callbacks each
 * resolve the collider to its rigid body's transform, if it has one, and Carry remembers recent
 * objects so that a body with many colliders moves once.
 */
#include "game/tumbla/machinery/Teleport.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "engine/physics3d/Collider.h"
#include "engine/physics3d/Rigidbody.h"
#include "engine/services/Log.h"
#include "engine/services/Trace.h"

#include <algorithm>

using namespace engine;

void Teleport::OnTriggerEnter2D(Collider2D& other)
{
    Rigidbody2D* body = other.attachedRigidbody();
    Carry(body ? body->transform() : other.transform());
}

void Teleport::OnTriggerEnter(Collider& other)
{
    Rigidbody* body = other.attachedRigidbody();
    Carry(body ? body->transform() : other.transform());
}

void Teleport::Carry(Transform& object)
{
    if (!endPos) {
        Debug::LogWarningf("Teleport '{}': no endPos; nothing is carried", gameObject().name);
        return;
    }
    const double now = Time::time;
    // An object carried at 10.0 s is ignored at 10.2 s and carried again from 10.25 s; ignored
    // entries do not extend the wait.
    std::erase_if(mCarried, [now](const Carried& c) { return !c.object || now - c.time >= CARRY_COOLDOWN; });
    GameObject* go = &object.gameObject();
    if (std::any_of(mCarried.begin(), mCarried.end(), [go](const Carried& c) { return c.object.Get() == go; }))
        return;
    mCarried.push_back({go, now});

    const Vector3 from = object.position();
    Transform* parent = object.parent();
    // Both branches give the same shift: with the teleporter at x = 2 and endPos at x = 10, an
    // object at 3 lands at 11.
    if (carrier) {
        Transform& ride = carrier->transform();
        ride.SetPosition(transform().position());
        object.SetParent(&ride, true);
        ride.SetPosition(endPos->transform().position());
        object.SetParent(parent, true);
    } else {
        object.SetPosition(from + (endPos->transform().position() - transform().position()));
    }
    const Vector3 to = object.position();
    Trace::Emit("teleport",
                {{"name", gameObject().name}, {"object", go->name}, {"dx", to.x - from.x}, {"dy", to.y - from.y}});
}
