/*
 * Sends pulses to the vibrator in the form the device's API level supports. Init works out that
 * form once and keeps it in static fields, which VibrateAndroid reads on each call.
 */
#include "game/core/TumblaVibration.h"

#include "platform/haptics/AndroidApiLevel.h"
#include "platform/haptics/VibratorService.h"

#include "engine/services/Application.h"

namespace Tumbla {

namespace {
constexpr int kFirstEffectApiLevel = 26;
}

void Vibration::Init()
{
    apiLevel = platform::AndroidApiLevel(engine::SystemInfo::operatingSystem());
    // Level 25 gives false, 26 gives true.
    hasVibrationEffect = apiLevel >= kFirstEffectApiLevel;
    initialized = true;
}

void Vibration::VibrateAndroid(long milliseconds)
{
    // Without this, an early pulse would see level 0 and use the plain form.
    if (!initialized)
        Init();
    platform::VibratorService* vibrator = platform::VibratorService::Current();
    if (!vibrator)
        return;
    if (hasVibrationEffect)
        vibrator->Vibrate(
            platform::VibrationEffect::CreateOneShot(milliseconds, platform::VibrationEffect::DEFAULT_AMPLITUDE));
    else
        vibrator->Vibrate(milliseconds);
}

} // namespace Tumbla
