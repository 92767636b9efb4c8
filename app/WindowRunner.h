#pragma once

#include "app/RunOptions.h"

namespace app {

// Runs the game in a window on the real clock until the player closes it or the game quits.
// Returns the exit code as RunSession describes, and 4 (logged) when no display could be opened.
int RunWindowed(const RunOptions& options);

} // namespace app
