/*
 * Links hint objects to the level controllers of a row of child levels, skipping with a warning a
 * child without one.
 */
#include "game/hivora/screens/TestAnimPlayer.h"

#include "game/hivora/actors/LevelController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/services/Log.h"

using namespace engine;

int TestAnimPlayer::Test()
{
    int linked = 0;
    for (Transform* level : transform().children()) {
        LevelController* controller = level->gameObject().GetComponent<LevelController>();
        if (!controller) {
            Debug::LogWarningf("TestAnimPlayer: '{}' has no level controller", level->gameObject().name);
            continue;
        }
        // Direct children only, with no stop at a match: of two named Hint the last stays linked,
        // and both are counted.
        for (Transform* child : level->children())
            if (child->gameObject().name == "Hint") {
                controller->hint = &child->gameObject();
                ++linked;
            }
    }
    return linked;
}
