#include "app/StopSignals.h"

#include "engine/core/Runtime.h"
#include "engine/services/Log.h"

#include <csignal>

namespace app {

namespace {
volatile std::sig_atomic_t gReceived = 0;

// Async-signal-safe: it only stores the number. A second signal, when ending the run cleanly
// takes too long, ends the process at once.
void OnStopSignal(int signal)
{
    if (gReceived != 0) {
        std::signal(signal, SIG_DFL);
        std::raise(signal);
        return;
    }
    gReceived = signal;
}

struct sigaction gPreviousInt;
struct sigaction gPreviousTerm;
} // namespace

StopSignals::StopSignals()
{
    gReceived = 0;
    struct sigaction action = {};
    action.sa_handler = &OnStopSignal;
    action.sa_flags = SA_RESTART;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, &gPreviousInt);
    sigaction(SIGTERM, &action, &gPreviousTerm);
}

StopSignals::~StopSignals()
{
    sigaction(SIGINT, &gPreviousInt, nullptr);
    sigaction(SIGTERM, &gPreviousTerm, nullptr);
}

int StopSignals::Received()
{
    return gReceived;
}

void StopSignalWatch::OnInputPoll()
{
    auto& runtime = engine::Runtime::Current();
    if (StopSignals::Received() != 0 && !runtime.QuitRequested()) {
        engine::Debug::LogWarningf("Signal {} received; ending the run", static_cast<int>(StopSignals::Received()));
        runtime.RequestQuit();
    }
}

} // namespace app
