#pragma once

#include "ModeAdapter.h"

#include "app/RunOptions.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

namespace solver {

// The folder an adapter plays in: one a process ("<name>-<pid>"), in memory where the machine
// has it (/dev/shm), removed with the adapter. Every play opens, writes and closes a store,
// which waits for the disk at each commit; in memory that wait is gone.
class PlayFolder
{
public:
    explicit PlayFolder(const std::string& name);
    ~PlayFolder();
    PlayFolder(const PlayFolder&) = delete;
    PlayFolder& operator=(const PlayFolder&) = delete;

    // The options of a fresh headless run of `scene`: an emptied data folder, and `stroke`
    // as the script, starting at `start` seconds.
    app::RunOptions Fresh(const std::string& scene, const std::string& contentDir, const Stroke& stroke, double start,
                          uint32_t seed) const;

private:
    std::filesystem::path mDir;
};

// Runs the game as `options` say at their frame time, until `done` says so or `seconds` of
// game time have run; returns the game time run.
double RunHeadless(const app::RunOptions& options, double seconds, const std::function<bool()>& done);

} // namespace solver
