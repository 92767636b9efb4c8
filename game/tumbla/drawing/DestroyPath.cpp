/*
 * Copies the manager's lifetime settings once on waking, then ticks a DrawingLifetime each frame
 * and destroys the drawing when Tick says so.
 */
#include "game/tumbla/drawing/DestroyPath.h"

#include "game/tumbla/drawing/DrawingManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/ObjectApi.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/services/Log.h"

#include <string>

using namespace engine;

namespace Tumbla {

void DestroyPath::Awake()
{
    GameObject* object = GameObject::Find("DrawingManager");
    DrawingManager* manager = object ? object->GetComponent<DrawingManager>() : nullptr;
    if (!manager) {
        Debug::LogWarning(
            fmt::format("DestroyPath on '{}': no active DrawingManager; the drawing is kept", gameObject().name));
        return;
    }
    mLifetime.time = manager->lifeTime;
    mLifetime.isPermanent = manager->isPermanent;
}

void DestroyPath::Update()
{
    // The manager names a clone before raising cloneNumber, so the newest drawing carries the
    // number below it: at 3, only "Drawing2" matches the release.
    const bool releasedAsNewest =
        Input::GetMouseButtonUp(0) && gameObject().name == "Drawing" + std::to_string(DrawingManager::cloneNumber - 1);
    if (mLifetime.Tick(releasedAsNewest, Time::deltaTime))
        Destroy(&gameObject());
}

} // namespace Tumbla
