#pragma once

#include "app/RunOptions.h"

namespace app {

// Runs the game without a window at a fixed frame time: scripted input in, trace out.
// Returns the process exit code: 0 when the run ended normally, 3 when it could not run.
int RunHeadless(const RunOptions& options);

} // namespace app
