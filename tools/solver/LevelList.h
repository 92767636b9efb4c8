#pragma once

#include <optional>
#include <string>
#include <vector>

namespace solver {

// "3", "1-8", "1,3,5-7": the level numbers named, in order, each once; nothing when the text
// names none or is malformed (a number below 1, a range that runs backwards).
std::optional<std::vector<int>> ParseLevels(const std::string& text);

} // namespace solver
