#include "app/HeadlessRunner.h"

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
    {
    }
    ~TraceLogBridge() { engine::Debug::RemoveListener(mId); }
    TraceLogBridge(const TraceLogBridge&) = delete;
    TraceLogBridge& operator=(const TraceLogBridge&) = delete;

private:
    int mId;
};

long long FrameBudget(const RunOptions& o, const std::optional<Script>& script)
{
    if (o.frames > 0)
        return o.frames;
    double seconds = o.seconds;
    if (seconds <= 0.0)
        seconds = script && !script->actions.empty() ? script->actions.back().t + 1.0 : 10.0;
    return static_cast<long long>(std::ceil(seconds / o.frameTime - 1e-9));
}

} // namespace

int RunHeadless(const RunOptions& options)
{
    if (!(options.frameTime > 0.0) || options.frameTime > 1.0) {
        engine::Debug::LogError("The frame time must be above 0 and at most 1 second");
        return 3;
    }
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
    TraceLogBridge bridge;

    RegisterGame(options);
    const std::string scene = options.scene.empty() ? DefaultScene() : options.scene;
    if (!engine::SceneManager::Exists(scene)) {
        engine::Debug::LogErrorf("There is no scene named '{}'", scene);
        engine::Trace::Close();
        return 3;
    }

    auto clock = std::make_unique<engine::ManualClock>();
    engine::ManualClock& manual = *clock;
    int exitCode = 0;
    {
        engine::Runtime runtime(std::move(clock));
        if (!PrepareRun(runtime, options)) {
            exitCode = 3;
        } else {
            engine::Trace::Emit("run_start", {{"scene", scene}, {"mode", "headless"}, {"seed", options.seed},
                                              {"frameTime", options.frameTime}});
            const long long frames = FrameBudget(options, script);
            if (script)
                runtime.AddSystem<ScriptPlayer>(std::move(*script));
            engine::SceneManager::LoadScene(scene);
            long long ran = 0;
            for (; ran < frames && !runtime.QuitRequested(); ++ran) {
                manual.Advance(options.frameTime);
                runtime.Frame();
            }
            engine::Trace::Emit("run_end", {{"frames", ran}, {"quit", runtime.QuitRequested()}});
        }
    }
    engine::Trace::Close();
    return exitCode;
}

} // namespace app
