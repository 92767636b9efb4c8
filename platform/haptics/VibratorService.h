#pragma once

#include "platform/haptics/VibrationEffect.h"

#include <memory>

namespace platform {

// The device's vibrator. Every call returns at once; the pulse runs on its own.
// Main thread only.
class VibratorService
{
public:
    virtual ~VibratorService() = default;

    // A pulse of `milliseconds` at the device's default strength (the pre-effect call form).
    virtual void Vibrate(long milliseconds) = 0;
    virtual void Vibrate(const VibrationEffect& effect) = 0;

    // The vibrator the game uses: the one given to SetCurrent, or, when none was ever given,
    // a desktop vibrator made on first use. Null means the device has no vibrator.
    static VibratorService* Current();
    // Replaces the current vibrator; null leaves the game without one.
    static void SetCurrent(std::shared_ptr<VibratorService> service);
};

} // namespace platform
