#pragma once

#include "ModeAdapter.h"

#include <filesystem>
#include <string>
#include <vector>

namespace solver {

// The dots of a level's hint drawn along `stroke`: one a stroke point (repeats dropped), in
// the level's own units (world units over the level scale), as the template's "Hint" child
// holds them.
std::vector<Point> HintDots(const Stroke& stroke);

// The template text with its "Hint" child's dots replaced by `dots` (one "Hivora/HintDot"
// each, named H0, H1, ...); the rest of the text is kept as it is. A template without a
// "Hint" child gets one, and its level controller's `hint` field names it. Empty, with the
// reason, when the text is no template.
std::string WithHint(const std::string& text, const std::vector<Point>& dots, std::string& error);

// Writes the hint into the template file; false, with the reason, when it cannot.
bool WriteHint(const std::filesystem::path& templatePath, const std::vector<Point>& dots, std::string& error);

} // namespace solver
