#pragma once

#include "engine/content/ContentError.h"

#include <string>

namespace engine {
class GameObject;
}

// What breaks a Hivora shop although it loads: lists that disagree on how many skins or
// backgrounds there are (pictures, silhouettes, buttons, locks), and buttons without the
// children that show the item, its frame and its lock. The shop logs such a fault and shows
// what it can; the content check rejects it.
void CheckShopTemplate(const std::string& path, const engine::GameObject& root, engine::ContentErrors& errors);
// Adds the rules above to `tumbla check-content`.
void RegisterShopContentRules();
