#pragma once

#include "engine/content/ContentError.h"

#include <string>

namespace engine {
class GameObject;
}

// The machinery's content rules, run by `tumbla check-content` on every template: a wheel needs
// its rig; an elevator's speed is above 0; a bomb's nearItem never names the bomb itself; and a
// level ("Level/Level N") with a spinning gear says isGearSpin in its LevelInfo.
void CheckMachinery(const std::string& path, const engine::GameObject& root, engine::ContentErrors& errors);
