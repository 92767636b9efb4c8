#include "app/FrameStatsRecording.h"

#include "engine/stats/PhysicsProbes.h"

namespace app {

FrameStatsRecording::FrameStatsRecording(const std::string& path, engine::Runtime& runtime)
{
    if (path.empty())
        return;
    mOk = mStats.Open(path);
    if (!mOk)
        return;
    engine::InstallFrameStatsProbes(runtime);
    // The game sets it while a stroke grows; the column is there from the first row.
    engine::Gauges::Set("dots", engine::Gauges::Get("dots"));
}

FrameStatsRecording::~FrameStatsRecording()
{
    mStats.Close();
}

} // namespace app
