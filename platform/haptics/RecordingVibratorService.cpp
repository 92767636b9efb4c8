/*
 * Stores each call of either form as a pulse, in call order, with a flag telling the forms apart.
 */
#include "platform/haptics/RecordingVibratorService.h"

namespace platform {

void RecordingVibratorService::Vibrate(long milliseconds)
{
    pulses.push_back({milliseconds, VibrationEffect::DEFAULT_AMPLITUDE, false});
}

void RecordingVibratorService::Vibrate(const VibrationEffect& effect)
{
    pulses.push_back({effect.milliseconds, effect.amplitude, true});
}

} // namespace platform
