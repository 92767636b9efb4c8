#include "app/RunSession.h"

#include "app/FrameStatsRecording.h"
#include "app/GameSetup.h"
#include "app/ScriptPlayer.h"

#include "engine/core/Runtime.h"
#include "engine/scenes/SceneManager.h"
#include "engine/services/Log.h"
#include "engine/services/Trace.h"

#include <cmath>
#include <optional>

namespace app {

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
    ~TraceLogBridge() { engine::Debug::RemoveListener(mId); }
    TraceLogBridge(const TraceLogBridge&) = delete;
    TraceLogBridge& operator=(const TraceLogBridge&) = delete;

private:
    int mId;
};

struct TraceFile
{
    ~TraceFile() { engine::Trace::Close(); }
};

} // namespace

long long HeadlessFrameBudget(const RunOptions& o, double lastScriptTime)
{
    if (o.frames > 0)
        return o.frames;
    double seconds = o.seconds;
    if (seconds <= 0.0)
        seconds = lastScriptTime > 0.0 ? lastScriptTime + 1.0 : 10.0;
    return static_cast<long long>(std::ceil(seconds / o.frameTime - 1e-9));
}

int RunSession(const RunOptions& options, std::unique_ptr<engine::Clock> clock, const FrameLoop& loop)
{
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
    TraceFile traceFile;
    TraceLogBridge bridge;

    if (!RegisterGame(options))
        return 3;
    const std::string scene = options.scene.empty() ? DefaultScene() : options.scene;
    if (!engine::SceneManager::Exists(scene)) {
        engine::Debug::LogErrorf("There is no scene named '{}'", scene);
        return 3;
    }

    engine::Runtime runtime(std::move(clock));
    if (!PrepareRun(runtime, options))
        return 3;
    FrameStatsRecording frameStats(options.frameStatsPath, runtime);
    if (!frameStats.ok())
        return 3;
    engine::Trace::Emit("run_start", {{"scene", scene},
                                      {"mode", options.headless ? "headless" : "window"},
                                      {"seed", options.seed},
                                      {"frameTime", options.frameTime}});
    if (script)
        runtime.AddSystem<ScriptPlayer>(std::move(*script));
    engine::SceneManager::LoadScene(scene);
    long long framesRun = 0;
    const int code = loop(runtime, framesRun);
    engine::Trace::Emit("run_end", {{"frames", framesRun}, {"quit", runtime.QuitRequested()}});
    return code;
}

} // namespace app
