#pragma once

#include "engine/math/Rect.h"

namespace engine {

// The size of what the game draws into, in logical pixels (720 × 1280 portrait by default),
// and the part of it not covered by notches and rounded corners. The window scales this
// logical screen to fit; it never changes these values when the window is resized.
struct Screen
{
    static int width();
    static int height();
    // In pixels, origin bottom-left; the whole screen unless a device says otherwise.
    static Rect safeArea();

    static void SetResolution(int width, int height);
    // Tests and the window set this; an empty or out-of-screen rectangle resets to the full screen.
    static void SetSafeArea(const Rect& area);

    static constexpr int DEFAULT_WIDTH = 720;
    static constexpr int DEFAULT_HEIGHT = 1280;
};

} // namespace engine
