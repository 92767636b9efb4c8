/*
 * Passes the duration straight to the current vibrator service, with no on/off check.
 */
#include "game/core/Vibration.h"

#include "platform/haptics/VibratorService.h"

void Vibration::Vibrate(long milliseconds)
{
    if (platform::VibratorService* vibrator = platform::VibratorService::Current())
        vibrator->Vibrate(milliseconds);
}
