#include "game/tumbla/machinery/WheelView.h"

#include "game/tumbla/flow/GameManager.h"

#include "engine/physics3d/Rigidbody.h"

bool WheelView::CheckEnd() const
{
    if (!rig)
        return false;
    return rig->velocity().sqrMagnitude() <= 0.001f && isActive;
}

void WheelView::Start()
{
    if (Tumbla::GameManager* manager = Tumbla::GameManager::Instance) {
        manager->AddWheel(this);
        manager->AddActiveItem(this);
    }
}
