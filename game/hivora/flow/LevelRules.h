#pragma once

#include "engine/content/ContentError.h"

#include <string>

namespace engine {
class GameObject;
}

// What makes a Hivora level template unplayable although it loads: a hive with fewer entry
// points than the bees it releases, a level without pets, a pet without aim points or skins,
// a level without ink. The game plays such a level anyway (logged, the fault skipped); the
// content check rejects it.
void CheckHivoraTemplate(const std::string& path, const engine::GameObject& root, engine::ContentErrors& errors);
// Adds the rules above to `tumbla check-content`.
void RegisterHivoraContentRules();
