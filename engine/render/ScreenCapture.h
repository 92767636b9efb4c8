#pragma once

#include <string>

namespace engine {

// Screenshots of what the window shows (the same picture in headless runs).
struct ScreenCapture
{
    // Writes the frame being built once rendering finishes (call from scripts).
    static void CaptureScreenshot(const std::string& path);
    // Writes the last frame drawn, now; false (logged) when nothing could be written.
    static bool SaveScreenshot(const std::string& path);
};

} // namespace engine
