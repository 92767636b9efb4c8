/*
 * Tracks the door in the blast area through trigger events and opens it when BombView calls
 * OnCheckAffect during its explosion. The reference holds the collider's transform, not the
 * DoorView, which is looked up only at the blast.
 */
#include "game/tumbla/machinery/BombAffectArea.h"

#include "game/tumbla/machinery/DoorView.h"

#include "engine/core/GameObject.h"
#include "engine/physics3d/Collider.h"
#include "engine/services/Log.h"

using namespace engine;

void BombAffectArea::OnTriggerEnter(Collider& other)
{
    // One door is held at a time; a later one entering replaces it.
    if (other.gameObject().CompareTag("Door"))
        door = &other.transform();
}

void BombAffectArea::OnTriggerExit(Collider& other)
{
    if (other.gameObject().CompareTag("Door"))
        door = nullptr;
}

void BombAffectArea::OnCheckAffect()
{
    if (!door)
        return;
    // The door's collider may sit on a moving part under the door itself.
    if (DoorView* view = door->gameObject().GetComponentInParent<DoorView>())
        view->Open();
    else
        Debug::LogWarningf("BombAffectArea '{}': '{}' is tagged Door but has no DoorView", gameObject().name,
                           door->gameObject().name);
}
