#pragma once

#include "engine/content/ContentError.h"

#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace engine {

class GameObject;

// A game's own rule over one loaded template ("Level/Level 9" and its root object): data that
// loads cleanly but cannot be played. Each problem it finds goes to `errors`.
using TemplateCheck = void (*)(const std::string& path, const GameObject& root, ContentErrors& errors);
// Adds a rule that check-content runs on every template it loads (a rule added twice runs once).
void AddTemplateCheck(TemplateCheck check);

// `tumbla check-content`: loads every .json under `contentDir` (templates, scenes without
// waking them, configuration assets, the build list) and writes one line per problem, with
// file, object and field, then a summary. Numbers must be finite and fit their fields.
// Returns 0 when nothing is wrong, 1 when something is (a folder without content files is a
// problem too), 3 when there is no such folder.
// Uses the current runtime, or a private one when none runs; the content root and caches
// are restored afterwards.
// `rules` are checks across files that only the game can judge (two levels that are near
// copies of each other, a shop table that does not match its pictures); each gets the content
// folder, runs while Resources reads from it, and returns its problems, which are reported and
// counted with the others.
using ContentRule = std::function<ContentErrors(const std::string& contentDir)>;
int RunCheckContent(const std::string& contentDir, std::ostream& out, const std::vector<ContentRule>& rules = {});

} // namespace engine
