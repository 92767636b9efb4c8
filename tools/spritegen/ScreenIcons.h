#pragma once

#include "SpriteCanvas.h"

#include <string>
#include <utility>
#include <vector>

namespace spritegen {

// The pictures of the Hivora screens, by name: level tiles (open, locked, finding-home), the
// lock, page arrows, the home, replay and skip icons, and the bee of the home view. They share
// the flat look of the Tumbla screens: white shapes to tint, with a soft drop shadow.
std::vector<std::pair<std::string, SpriteCanvas>> ScreenIcons();

} // namespace spritegen
