/*
 * Sets up a scratch folder for one process and steps the game in it on a hand-driven clock. Fresh
 * empties the data, writes the stroke script and returns options naming both; RunHeadless takes
 * those options. The paths are the same for every play, so one run must end before the next Fresh.
 */
#include "HeadlessPlay.h"

#include "StrokeFile.h"

#include "app/RunSession.h"

#include "engine/core/Clock.h"
#include "engine/core/Runtime.h"
#include "engine/render/RenderSystem.h"
#include "engine/services/Log.h"

#include <unistd.h>

#include <cmath>
#include <fstream>

namespace fs = std::filesystem;

namespace solver {

namespace {

fs::path ScratchRoot()
{
    std::error_code ec;
    return fs::is_directory("/dev/shm", ec) ? fs::path("/dev/shm") : fs::temp_directory_path();
}

} // namespace

PlayFolder::PlayFolder(const std::string& name) : mDir(ScratchRoot() / (name + "-" + std::to_string(::getpid())))
{
    // An earlier process with the same pid may have left its folder behind.
    fs::remove_all(mDir);
    fs::create_directories(mDir);
}

PlayFolder::~PlayFolder()
{
    // The error code form does not throw on a failed removal, which in a destructor would end the
    // program.
    std::error_code ec;
    fs::remove_all(mDir, ec);
}

app::RunOptions PlayFolder::Fresh(const std::string& scene, const std::string& contentDir, const Stroke& stroke,
                                  double start, uint32_t seed) const
{
    const fs::path data = mDir / "data";
    fs::remove_all(data);
    fs::create_directories(data);
    const fs::path script = mDir / "stroke.json";
    // The temporary stream closes at the end of this statement, so the script is written out
    // before a run opens it.
    std::ofstream(script) << StrokeScript(stroke, start).dump();
    app::RunOptions options;
    options.headless = true;
    options.scene = scene;
    options.dataDir = data.string();
    options.contentDir = contentDir;
    options.scriptPath = script.string();
    options.seed = seed;
    return options;
}

double RunHeadless(const app::RunOptions& options, double seconds, const std::function<bool()>& done)
{
    engine::Debug::SetConsoleEnabled(false);
    auto clock = std::make_unique<engine::ManualClock>();
    // Taken before the pointer is moved away; the clock object itself stays where it is, so the
    // loop can still advance it.
    engine::ManualClock& manual = *clock;
    const long long frames = static_cast<long long>(std::ceil(seconds / options.frameTime));
    double ran = 0.0;
    app::RunSession(options, std::move(clock), [&](engine::Runtime& runtime, long long& framesRun) {
        runtime.GetOrAddSystem<engine::RenderSystem>().SetDrawOnDemand(true);
        for (; framesRun < frames && !done() && !runtime.QuitRequested(); ++framesRun) {
            manual.Advance(options.frameTime);
            runtime.Frame();
        }
        ran = static_cast<double>(framesRun) * options.frameTime;
        return 0;
    });
    return ran;
}

} // namespace solver
