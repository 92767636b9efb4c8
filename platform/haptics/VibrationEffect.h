#pragma once

namespace platform {

// One vibration pulse described as an effect, the form newer devices (API level 26 and up)
// take: a duration and a strength.
struct VibrationEffect
{
    // The device's own default strength.
    static constexpr int DEFAULT_AMPLITUDE = -1;

    long milliseconds = 0;
    int amplitude = DEFAULT_AMPLITUDE; // 1..255, or DEFAULT_AMPLITUDE

    static VibrationEffect CreateOneShot(long milliseconds, int amplitude)
    {
        return VibrationEffect{milliseconds, amplitude};
    }
};

} // namespace platform
