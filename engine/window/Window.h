#pragma once

#include "engine/math/Rect.h"

#include <functional>
#include <set>
#include <string>

namespace engine {

class Runtime;

// Which painter draws the window's frames: the CPU rasteriser, SDL's renderer (SdlPainter), or
// SDL's renderer when SDL reports it runs on graphics hardware and the CPU otherwise.
enum class WindowRenderer { Auto, Cpu, Sdl };

struct WindowOptions
{
    std::string title;
    // Initial window size in screen pixels; the logical screen stays Screen::width × height.
    int width = 450;
    int height = 800;
    bool fullscreen = false;
    // Stop after this many frames (0: run until closed).
    int maxFrames = 0;
    // Frames (Time::frameCount) to save as <captureFolder>/frame_<n>.png.
    std::set<int> captureFrames;
    std::string captureFolder = "captures";
    // Runs once the window is open, before the first frame (the app starts its sound here, so
    // a machine without a display says so before anything else is tried).
    std::function<void()> onOpen;
    WindowRenderer renderer = WindowRenderer::Auto;
};

// Where the logical screen lands inside a window of the given size: as large as fits with the
// screen's shape kept, centred, bars on the sides or top and bottom.
Rect Letterbox(int windowWidth, int windowHeight, int screenWidth, int screenHeight);
// A window pixel (origin top-left) to a logical screen point (origin bottom-left).
Vector2 WindowToScreen(Vector2 windowPixel, const Rect& letterbox, int screenWidth, int screenHeight);

// Opens the game's window and runs the runtime's frame loop in it at Application::targetFrameRate
// (60 when unset) until the window is closed, the game quits, or maxFrames have run.
// beforeFrame runs before each frame (scripts, tools). The window's events are read at the
// input poll of each frame, so anything that happened before the frame, including events
// beforeFrame posts, reaches that frame's input. The mouse is the finger; keys, focus
// and minimising reach the runtime; Alt+Enter and F11 toggle borderless full screen; Ctrl+Q
// quits, as closing the window does.
// Returns 0, or 1 (logged) when no window can be opened, a display that cannot be reached
// included: SDL's drivers that draw nowhere count only when SDL_VIDEODRIVER names them.
int RunWindow(const WindowOptions& options, Runtime& runtime, const std::function<void()>& beforeFrame = {});

} // namespace engine
