#pragma once

// The Hivora mode's vibration: the plain duration call, whatever the device's API level.
class Vibration
{
public:
    // Does nothing when no vibrator service is available.
    static void Vibrate(long milliseconds);
};
