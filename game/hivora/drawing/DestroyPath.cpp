/*
 * Removes a finished wall once its lifetime has run out: Awake copies the settings from the
 * drawing manager, and Update passes the release and the frame time to DrawingLifetime until it
 * asks for the removal.
 */
#include "game/hivora/drawing/DestroyPath.h"

#include "game/hivora/drawing/DrawingManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/ObjectApi.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/services/Log.h"

#include <string>

using namespace engine;

namespace Hivora {

void DestroyPath::Awake()
{
    GameObject* object = GameObject::Find("DrawingManager");
    DrawingManager* manager = object ? object->GetComponent<DrawingManager>() : nullptr;
    if (!manager) {
        Debug::LogWarningf("Hivora DestroyPath on '{}': no active DrawingManager; the wall is kept", gameObject().name);
        return;
    }
    mLifetime.time = manager->lifeTime;
    mLifetime.isPermanent = manager->isPermanent;
}

void DestroyPath::Update()
{
    // The manager raises cloneNumber after naming a wall, so with cloneNumber at 3 the newest is
    // "Drawing2". Older walls fail the test and do not take a later release for their own.
    const bool newest = gameObject().name == "Drawing" + std::to_string(DrawingManager::cloneNumber - 1);
    if (mLifetime.Tick(Input::GetMouseButtonUp(0) && newest, Time::deltaTime))
        Destroy(&gameObject());
}

} // namespace Hivora
