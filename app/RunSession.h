#pragma once

#include "app/RunOptions.h"

#include <functional>
#include <memory>

namespace engine {
class Clock;
class Runtime;
} // namespace engine

namespace app {

// What headless and windowed runs share: check the options, open the trace, register the game,
// make the runtime, load the first scene, play the script; then `loop` drives the frames and
// returns how many it ran. The trace is written out once a frame and the store is closed at
// the end. Returns the exit code (logged when not 0): 0 when the run ended normally, 2 for
// options that make no sense, 3 when it could not run or its trace could not be written, the
// loop's failure code, or 128 + the signal's number when SIGINT or SIGTERM ended it.
using FrameLoop = std::function<int(engine::Runtime& runtime, long long& framesRun)>;
int RunSession(const RunOptions& options, std::unique_ptr<engine::Clock> clock, const FrameLoop& loop);

// The number of frames a headless run makes: --frames, or --seconds, or until the script's last
// action plus one second, or ten seconds.
long long HeadlessFrameBudget(const RunOptions& options, double lastScriptTime);

} // namespace app
