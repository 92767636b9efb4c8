#pragma once

#include "engine/content/ContentError.h"

#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace engine {

// `tumbla check-content`: loads every .json under `contentDir` (templates, scenes without
// waking them, configuration assets, the build list) and writes one line per problem, with
// file, object and field, then a summary. Numbers must be finite and fit their fields.
// Returns 0 when nothing is wrong, 1 when something is (a folder without content files is a
// problem too), 3 when there is no such folder.
// Uses the current runtime, or a private one when none runs; the content root and caches
// are restored afterwards.
// `rules` are the game's own checks across files, run with the content root set to contentDir.
using ContentRule = std::function<ContentErrors()>;
int RunCheckContent(const std::string& contentDir, std::ostream& out, const std::vector<ContentRule>& rules = {});

} // namespace engine
