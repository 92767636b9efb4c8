/*
 * Carries one run from its options to an exit code, with the clock and the frame loop supplied by
 * the caller. RunSession refuses bad options, loads the script, opens the trace and then calls
 * Run, which checks content and scene, builds the runtime and its systems, and hands over to the
 * loop. Teardown goes the other way: runtime, store, log listener, trace. Bad options give 2, a
 * failed set-up or trace gives 3, and otherwise the loop's code stands unless a stop signal
 * replaces a 0.
 */
#include "app/RunSession.h"

#include "app/FrameStatsRecording.h"
#include "app/GameSetup.h"
#include "app/ScriptPlayer.h"
#include "app/StopSignals.h"

#include "engine/content/SceneLoader.h"
#include "engine/core/Runtime.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/scenes/SceneManager.h"
#include "engine/services/Log.h"
#include "engine/services/Trace.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <optional>

namespace app {

namespace fs = std::filesystem;

namespace {

// Forwards every log line into the trace while a run is being traced.
class TraceLogBridge
{
public:
    TraceLogBridge()
        : mId(engine::Debug::AddListener([](engine::LogLevel level, std::string_view message) {
              engine::Trace::Emit("log", {{"level", engine::LogLevelName(level)}, {"message", std::string(message)}});
          }))
    {}
    // The listener has to go before the trace is closed, which the inner block in RunSession sees
    // to.
    ~TraceLogBridge() { engine::Debug::RemoveListener(mId); }
    TraceLogBridge(const TraceLogBridge&) = delete;
    TraceLogBridge& operator=(const TraceLogBridge&) = delete;

private:
    int mId;
};

// Whether a file can be made in `dir`: the run checks its output folders before it starts
// rather than finding out at the frame it was asked to save.
bool CanWriteInto(const std::string& dir)
{
    std::error_code ec;
    fs::create_directories(dir, ec);
    const fs::path probe = fs::path(dir) / ".tumbla-write-check";
    // The temporary stream is closed at the end of this statement, so the probe file is no longer
    // open when it is removed.
    const bool ok = static_cast<bool>(std::ofstream(probe));
    fs::remove(probe, ec);
    return ok;
}

bool HasContentFiles(const std::string& dir)
{
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(dir, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec))
        if (it->is_regular_file(ec))
            return true;
    return false;
}

// Writes out the trace once a frame, before anything of the new frame is traced; a trace
// that cannot be written ends the run.
class TraceFlush final : public engine::RuntimeSystem
{
public:
    int order() const override { return -3000; }
    void OnInputPoll() override
    {
        // Requesting a quit lets the loop end in its normal way, so the closing steps of the run
        // still happen.
        if (!engine::Trace::Flush())
            engine::Runtime::Current().RequestQuit();
    }
};

// The run proper, once the options are known to be sound; returns the loop's exit code.
int Run(const RunOptions& options, std::unique_ptr<engine::Clock> clock, const FrameLoop& loop,
        std::optional<Script>& script)
{
    if (!RegisterGame(options))
        return 3;
    const std::string content = options.contentDir.empty() ? DefaultContentDir() : options.contentDir;
    if (!HasContentFiles(content)) {
        engine::Debug::LogErrorf("The content folder '{}' holds no content files", content);
        return 3;
    }
    const std::string scene = options.scene.empty() ? DefaultScene() : options.scene;
    if (!engine::SceneManager::Exists(scene)) {
        engine::Debug::LogErrorf("There is no scene named '{}'", scene);
        return 3;
    }
    std::string why;
    // Only scenes the loader knows have a file to test; one registered purely in code skips this
    // check.
    if (engine::SceneLoader::Exists(scene) && !engine::SceneLoader::Readable(scene, why)) {
        engine::Debug::LogErrorf("The scene '{}' cannot be read: {}", scene, why);
        return 3;
    }
    if (!options.saveFrames.empty() && !CanWriteInto(options.saveFramesDir)) {
        engine::Debug::LogErrorf("--save-frames: the folder '{}' cannot be written", options.saveFramesDir);
        return 3;
    }

    // Built only after the checks above, so a refused run never opens the player's store. Being
    // declared before the frame statistics, the runtime also outlives them.
    engine::Runtime runtime(std::move(clock));
    if (!PrepareRun(runtime, options))
        return 3;
    FrameStatsRecording frameStats(options.frameStatsPath, runtime);
    if (!frameStats.ok())
        return 3;
    // Attached before the first event of the run is traced, so the flush is in place from the
    // first frame on.
    runtime.AddSystem<TraceFlush>();
    runtime.AddSystem<StopSignalWatch>();
    engine::Trace::Emit("run_start", {{"scene", scene},
                                      {"mode", options.headless ? "headless" : "window"},
                                      {"seed", options.seed},
                                      {"frameTime", options.frameTime}});
    // The player has to be attached before the loop starts, because the headless loop looks it up
    // to work out its length.
    if (script)
        runtime.AddSystem<ScriptPlayer>(std::move(*script));
    // Comes after "run_start", so whatever loading the scene traces follows that event.
    engine::SceneManager::LoadScene(scene);
    long long framesRun = 0;
    const int code = loop(runtime, framesRun);
    // A clean exit leaves every accepted preference on the disk.
    engine::PlayerPrefs::Save();
    nlohmann::json end = {{"frames", framesRun}, {"quit", runtime.QuitRequested()}};
    if (StopSignals::Received() != 0)
        end["signal"] = StopSignals::Received();
    engine::Trace::Emit("run_end", std::move(end));
    return code;
}

} // namespace

// The first setting present wins: a frame count, then seconds, then the script's last action plus
// one second, then 10 seconds. A script ending at 4 s with frames of 0.5 s gives 5 / 0.5 = 10
// frames.
long long HeadlessFrameBudget(const RunOptions& o, double lastScriptTime)
{
    if (o.frames)
        return *o.frames;
    const double seconds = o.seconds ? *o.seconds : lastScriptTime > 0.0 ? lastScriptTime + 1.0 : 10.0;
    // Rounding up covers a started frame. The small subtraction absorbs floating-point error, as a
    // quotient a hair above 60 would otherwise become 61 frames.
    return static_cast<long long>(std::ceil(seconds / o.frameTime - 1e-9));
}

int RunSession(const RunOptions& options, std::unique_ptr<engine::Clock> clock, const FrameLoop& loop)
{
    if (auto problem = UsageProblem(options)) {
        engine::Debug::LogError(*problem);
        return 2;
    }
    // Loaded before the trace is opened, so a script that cannot be read does not touch the trace
    // file.
    std::optional<Script> script;
    if (!options.scriptPath.empty()) {
        std::string error;
        script = Script::Load(options.scriptPath, error);
        if (!script) {
            engine::Debug::LogError(error);
            return 3;
        }
    }
    if (!options.tracePath.empty() && !engine::Trace::Open(options.tracePath))
        return 3;
    StopSignals signals;
    int code = 0;
    {
        TraceLogBridge bridge;
        // When Run returns, its runtime is already destroyed, and only then does FinishRun close
        // the store. It is called after a failed run as well, since PrepareRun may have taken the
        // data folder before failing.
        code = Run(options, std::move(clock), loop, script);
        FinishRun();
    }
    // An earlier failure keeps its own code; only a run that went well so far turns into 3 here.
    // The signal check below follows the same rule, so a trace failure outranks a signal.
    if (!engine::Trace::Close() && code == 0)
        code = 3;
    if (StopSignals::Received() != 0 && code == 0)
        code = StopSignals::ExitCode();
    return code;
}

} // namespace app
