/*
 * Keeps the one vibrator the process uses, building the desktop one on first request unless
 * another was set.
 */
#include "platform/haptics/VibratorService.h"

#include "platform/haptics/DesktopVibratorService.h"

namespace platform {

namespace {
struct CurrentVibrator
{
    std::shared_ptr<VibratorService> service;
    // Kept apart from the pointer so that a null given to SetCurrent stays null instead of being
    // replaced by a desktop vibrator.
    bool chosen = false;
};

CurrentVibrator& Slot()
{
    static CurrentVibrator slot;
    return slot;
}
} // namespace

VibratorService* VibratorService::Current()
{
    CurrentVibrator& slot = Slot();
    if (!slot.chosen) {
        slot.service = std::make_shared<DesktopVibratorService>();
        slot.chosen = true;
    }
    return slot.service.get();
}

void VibratorService::SetCurrent(std::shared_ptr<VibratorService> service)
{
    CurrentVibrator& slot = Slot();
    slot.service = std::move(service);
    slot.chosen = true;
}

} // namespace platform
