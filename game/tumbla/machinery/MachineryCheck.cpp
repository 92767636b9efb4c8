/*
 * Checks one template's machinery and appends an error for each broken rule, going on after a
 * failure. The wheel, elevator and bomb rules run on every template, while the gear rule comes
 * last, behind an early return for templates that are not levels.
 */
#include "game/tumbla/machinery/MachineryCheck.h"

#include "game/tumbla/flow/LevelInfo.h"
#include "game/tumbla/machinery/BombView.h"
#include "game/tumbla/machinery/ElevatorView.h"
#include "game/tumbla/machinery/GearView.h"
#include "game/tumbla/machinery/WheelView.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics3d/Rigidbody.h"

#include <fmt/format.h>

using namespace engine;

namespace {

// "Level 9/Bomb A": names from the template's root.
std::string PathOf(const GameObject& object)
{
    std::string path = object.name;
    for (const Transform* t = object.transform().parent(); t; t = t->parent())
        path = t->gameObject().name + "/" + path;
    return path;
}

} // namespace

void CheckMachinery(const std::string& path, const GameObject& root, ContentErrors& errors)
{
    auto report = [&](const Component& c, const std::string& where, const std::string& message) {
        errors.push_back({path, PathOf(c.gameObject()), where, message});
    };
    for (WheelView* wheel : root.GetComponentsInChildren<WheelView>(true))
        if (!wheel->rig)
            report(*wheel, "WheelView.rig", "a wheel needs its rig, or the level never ends by rest");
    for (ElevatorView* elevator : root.GetComponentsInChildren<ElevatorView>(true))
        if (!(elevator->speed > 0.0f))
            report(*elevator, "ElevatorView.speed", fmt::format("must be above 0, not {}", elevator->speed));
    for (BombView* bomb : root.GetComponentsInChildren<BombView>(true))
        for (const Ref<Transform>& item : bomb->nearItem)
            if (item.Get() == &bomb->transform())
                report(*bomb, "BombView.nearItem", "names the bomb itself");
    // Searching backwards from position 0 makes this a prefix test: "Level/Level 9" goes on,
    // "Menu/Level/Level 9" returns here.
    if (path.rfind("Level/Level ", 0) != 0)
        return;
    const LevelInfo* info = root.GetComponent<LevelInfo>();
    // A level whose root has no LevelInfo counts as not having isGearSpin.
    for (GearView* gear : root.GetComponentsInChildren<GearView>(true))
        if (gear->isSpin && !(info && info->isGearSpin))
            report(*gear, "GearView.isSpin", "a spinning gear needs isGearSpin in the level's LevelInfo");
}
