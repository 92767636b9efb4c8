#pragma once

#include "app/SdkSetup.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace app {

// The longest run the command line or a script can ask for, in seconds: every run length
// stays countable in frames.
constexpr double kMaxRunSeconds = 1e6;

// Everything the command line can say about one run of the game.
struct RunOptions
{
    bool headless = false;
    std::string scene;      // empty: the first scene of the build list
    std::string dataDir;    // empty: the user's data folder
    std::string contentDir; // empty: the project's content folder
    uint32_t seed = 1;
    std::string scriptPath;
    std::string tracePath;
    double frameTime = 1.0 / 60.0; // headless: the fixed frame time
    std::optional<int> frames;     // run this many frames (headless; the window stops after them)
    std::optional<double> seconds; // headless: run this long on the run clock (unset: until the script ends, +1 s)
    std::optional<int> level;      // play this level in this run (sets the stored level keys)
    std::string screenshotPath;    // write the last frame as PNG
    std::vector<int> saveFrames;   // write these frames as PNG into saveFramesDir
    std::string saveFramesDir = ".";
    bool debug = false;            // the debug panel (coins, level jumps, advertisement bypass)
    std::string network;           // on, off; empty: the system says (window), on (headless)
    SdkOptions sdk;                // the advertising and analytics layer's services
    std::string frameStatsPath;    // write one CSV row of phase timings per frame
    std::string renderer = "auto"; // window: cpu, sdl, or auto (sdl on a hardware renderer)
};

// What is wrong with the options as a request, in one short line ("--seconds must be ..."),
// or nothing. A run refuses such options as a usage error (exit 2).
std::optional<std::string> UsageProblem(const RunOptions& options);

} // namespace app
