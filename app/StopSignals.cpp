#include "app/StopSignals.h"

#include "engine/core/Runtime.h"
#include "engine/services/Log.h"

#include <csignal>

namespace app {

namespace {
volatile std::sig_atomic_t gReceived = 0;

// Async-signal-safe: it only stores the number.
void OnStopSignal(int signal)
{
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
