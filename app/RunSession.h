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
// returns how many it ran. Returns the exit code: 0 when the run ended normally, 3 (logged)
// when it could not run, or the loop's failure code.
using FrameLoop = std::function<int(engine::Runtime& runtime, long long& framesRun)>;
int RunSession(const RunOptions& options, std::unique_ptr<engine::Clock> clock, const FrameLoop& loop);

// The number of frames a headless run makes: --frames, or --seconds, or until the script's last
// action plus one second, or ten seconds.
long long HeadlessFrameBudget(const RunOptions& options, double lastScriptTime);

} // namespace app
