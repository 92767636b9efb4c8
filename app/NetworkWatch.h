#pragma once

#include "engine/core/RuntimeSystem.h"
#include "engine/services/Application.h"

namespace app {

// Keeps the application's network reachability on what the desktop says (SystemHasNetwork), read
// once a second of real time. It stands aside for good once anything else has set the value (the
// script's "network" action, an --sdk-sim "offline" start).
class NetworkWatch final : public engine::RuntimeSystem
{
public:
    static constexpr double POLL_SECONDS = 1.0;

    NetworkWatch();
    void OnFrameStart() override;

private:
    void Read();

    engine::NetworkReachability mWritten;
    double mNextPoll = 0.0;
    bool mStoodAside = false;
};

} // namespace app
