#pragma once

#include "engine/content/ContentError.h"

#include <string>

namespace engine {
class GameObject;
}

// What makes a Hivora level template unplayable although it loads: a hive with fewer entry
// points than the bees it releases, a level without pets, a pet without aim points or skins
// (or with one missing, or a skin that cannot break), a level without ink, or a drawing
// manager whose own ink is not the level's. The game plays such a level anyway (logged, the fault skipped); the
// content check rejects it.
void CheckHivoraTemplate(const std::string& path, const engine::GameObject& root, engine::ContentErrors& errors);
// The rules across the Hivora templates of a content folder: the templates Levels/Level-1 to
// the highest are all there, and no level's ink is more than the drawing cut-off of the Hivora
// scene (its game manager's lineLenghtLimitDrawing, where set).
engine::ContentErrors CheckHivoraLevelSet(const std::string& contentDir);
// Adds the per-template rules above to `tumbla check-content`.
void RegisterHivoraContentRules();
