#pragma once

#include "engine/core/FrameStats.h"

#include <string>

namespace engine {
class Runtime;
}

namespace app {

// The --frame-stats run: while it lives, every frame of `runtime` writes one row to `path`
// (see engine::FrameStats for the columns). An empty path records nothing.
class FrameStatsRecording
{
public:
    FrameStatsRecording(const std::string& path, engine::Runtime& runtime);
    ~FrameStatsRecording();
    FrameStatsRecording(const FrameStatsRecording&) = delete;
    FrameStatsRecording& operator=(const FrameStatsRecording&) = delete;

    // False when a path was given and cannot be written (logged).
    bool ok() const { return mOk; }

private:
    engine::FrameStats mStats;
    bool mOk = true;
};

} // namespace app
