#pragma once

#include "engine/content/ContentError.h"

#include <functional>
#include <ostream>
#include <string>

namespace engine {

// `tumbla check-content`: loads every .json under `contentDir` (templates, scenes without
// waking them, configuration assets, the build list) and writes one line per problem, with
// file, object and field, then a summary. Returns 0 when nothing is wrong, 1 otherwise.
// Uses the current runtime, or a private one when none runs; the content root and caches
// are restored afterwards.
int RunCheckContent(const std::string& contentDir, std::ostream& out);

class GameObject;

// A rule of the game's own about loaded templates (a level's data that loads cleanly but cannot
// be played). Every template file is given to every rule; each problem found is appended.
using ContentRule = std::function<void(const std::string& path, const GameObject& root, ContentErrors& errors)>;
void AddContentRule(ContentRule rule);

} // namespace engine
