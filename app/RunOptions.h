#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace app {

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
    int frames = 0;                // headless: run this many frames (0: see seconds)
    double seconds = 0.0;          // headless: run this long on the run clock (0: until the script ends, +1 s)
    std::string screenshotPath;    // write the last frame as PNG
    std::vector<int> saveFrames;   // write these frames as PNG into saveFramesDir
    std::string saveFramesDir = ".";
    std::string frameStatsPath;    // write one CSV row of phase timings per frame
    std::string renderer = "auto"; // window: cpu, sdl, or auto (sdl on a hardware renderer)
};

} // namespace app
