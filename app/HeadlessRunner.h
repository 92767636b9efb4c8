#pragma once

#include "app/RunOptions.h"

namespace app {

// Runs the game without a window at a fixed frame time: scripted input in, trace out.
// Returns the process exit code, as RunSession describes.
int RunHeadless(const RunOptions& options);

} // namespace app
