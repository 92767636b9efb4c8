#include "game/tumbla/machinery/FanController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics3d/Collider.h"
#include "engine/physics3d/Rigidbody.h"

using namespace engine;

namespace Tumbla {

void FanController::OnTriggerEnter(Collider& other)
{
    if (rigForce || !other.gameObject().CompareTag("Dot"))
        return;
    if (Rigidbody* body = other.gameObject().GetComponent<Rigidbody>())
        rigForce = body;
}

void FanController::OnTriggerExit(Collider& other)
{
    if (rigForce && &other.gameObject() == &rigForce->gameObject())
        rigForce = nullptr;
}

void FanController::FixedUpdate()
{
    // A frame's force lasts until the next step, so at 60 frames a second every second adds
    // 60 * force * step of impulse; one push per step of force * 60 * step adds the same.
    if (rigForce)
        rigForce->AddForce(force * (DESIGN_FRAME_RATE * Time::fixedDeltaTime));
}

} // namespace Tumbla
