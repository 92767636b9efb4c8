#pragma once

#include "engine/core/RuntimeSystem.h"

namespace app {

// SIGINT (Ctrl+C) and SIGTERM end a run cleanly: while a StopSignals lives, either signal only
// marks the run as stopping; the StopSignalWatch system asks the runtime to quit at the next
// frame, so the trace is flushed and the store closed as on any other end of the run. The run
// then exits with 128 + the signal's number (130, 143), as shells report a killed process.
// A second signal before the run has ended ends the process at once.
class StopSignals
{
public:
    StopSignals();
    ~StopSignals();
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

    // The signal that stopped the run, or 0.
    static int Received();
    // The exit code for a run stopped by `Received()`.
    static int ExitCode() { return 128 + Received(); }
};

class StopSignalWatch final : public engine::RuntimeSystem
{
public:
    int order() const override { return -2000; }
    void OnInputPoll() override;
};

} // namespace app
