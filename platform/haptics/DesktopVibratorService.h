#pragma once

#include "platform/haptics/VibratorService.h"

#include <memory>

namespace platform {

// The desktop's vibrator: every pulse is logged ("Vibrate: 35 ms"), and when a game controller
// with rumble is plugged in it rumbles for the same time. The SDL game-controller subsystem is
// started when the service is made (at launch, so no pulse waits for it); when it cannot start,
// pulses are only logged (one warning says so).
class DesktopVibratorService final : public VibratorService
{
public:
    DesktopVibratorService();
    ~DesktopVibratorService() override;
    DesktopVibratorService(const DesktopVibratorService&) = delete;
    DesktopVibratorService& operator=(const DesktopVibratorService&) = delete;

    void Vibrate(long milliseconds) override;
    void Vibrate(const VibrationEffect& effect) override;

private:
    struct Controllers;
    void Rumble(long milliseconds, int amplitude);

    std::unique_ptr<Controllers> mControllers;
};

} // namespace platform
