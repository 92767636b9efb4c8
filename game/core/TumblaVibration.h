#pragma once

namespace Tumbla {

// The Tumbla mode's path to the device vibrator. Devices at API level 26 and up take the
// pulse as a one-shot effect at their default strength; older ones take the plain duration.
// "Mobile platform" here means: a vibrator service is available (the desktop has one too).
class Vibration
{
public:
    // Reads the API level from the operating-system description. Called once by
    // VibrationController when it wakes; VibrateAndroid calls it too when nobody did.
    static void Init();
    // Does nothing when no vibrator service is available.
    static void VibrateAndroid(long milliseconds);

    static inline bool initialized = false;
    static inline int apiLevel = 0;
    // Whether pulses go out in the effect form (API level 26 and up).
    static inline bool hasVibrationEffect = false;
};

} // namespace Tumbla
