#pragma once

#include "app/RunOptions.h"

namespace app {

// Runs the game in a window on the real clock until the player closes it or the game quits.
// Returns 0, or non-zero (logged) when no window could be opened or the run could not start.
int RunWindowed(const RunOptions& options);

} // namespace app
