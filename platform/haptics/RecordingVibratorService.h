#pragma once

#include "platform/haptics/VibratorService.h"

#include <vector>

namespace platform {

// A vibrator that only writes down what it was asked to do; for tests.
class RecordingVibratorService final : public VibratorService
{
public:
    struct Pulse
    {
        long milliseconds;
        int amplitude;
        bool asEffect; // came through the effect form

        bool operator==(const Pulse&) const = default;
    };

    void Vibrate(long milliseconds) override;
    void Vibrate(const VibrationEffect& effect) override;

    std::vector<Pulse> pulses;
};

} // namespace platform
