/*
 * Plays the game without a window from a JSON input script and collects the trace events it emits,
 * for tests to query afterwards. The setters fill the run options or seed the data folder, so they
 * must be called before playing. Both play methods end in Run, which steps a manual clock frame by
 * frame while a trace listener copies each event. The data folder lives as long as the ScenarioRun
 * object, so a second play on it starts from what the first one stored.
 */
#include "ScenarioRun.h"

#include "app/RunSession.h"

#include "engine/core/Clock.h"
#include "engine/core/Runtime.h"
#include "engine/prefs/DataDir.h"
#include "engine/prefs/SqlitePrefsStore.h"
#include "engine/render/RenderSystem.h"
#include "engine/services/Trace.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <fstream>

namespace fs = std::filesystem;

namespace scenarios {

std::vector<nlohmann::json> ScenarioTrace::Of(const std::string& type) const
{
    std::vector<nlohmann::json> out;
    for (const auto& e : events)
        if (e["type"] == type)
            out.push_back(e);
    return out;
}

// The returned nullptr becomes a JSON null, which callers test with is_null().
nlohmann::json ScenarioTrace::First(const std::string& type) const
{
    for (const auto& e : events)
        if (e["type"] == type)
            return e;
    return nullptr;
}

std::string ScenarioTrace::Result() const
{
    const nlohmann::json result = First("level_result");
    // The null check comes first because value() throws on anything but a JSON object.
    return result.is_null() ? "" : result.value("result", "");
}

double ScenarioTrace::TimeOf(const std::string& type) const
{
    const nlohmann::json e = First(type);
    return e.is_null() ? -1.0 : e["time"].get<double>();
}

// The process id and the name keep test processes running side by side apart; two live runs with
// the same name in one process would share, and wipe, one folder.
ScenarioRun::ScenarioRun(const std::string& name)
    : mDir(fs::temp_directory_path() / ("tumbla-scenario-" + std::to_string(::getpid()) + "-" + name))
{
    fs::remove_all(mDir);
    fs::create_directories(mDir / "data");
    mOptions.headless = true;
    mOptions.scene = "GamePlay";
    mOptions.dataDir = (mDir / "data").string();
    mOptions.contentDir = TUMBLA_CONTENT_DIR;
}

ScenarioRun::~ScenarioRun()
{
    // The error_code overload reports a failed removal without throwing, which a destructor must
    // not do.
    std::error_code ec;
    fs::remove_all(mDir, ec);
}

void ScenarioRun::SetPref(const std::string& key, int value)
{
    auto store = engine::SqlitePrefsStore::Open(engine::PrefsFilePath(mOptions.dataDir));
    store->Set(key, engine::PrefValue{static_cast<std::int32_t>(value)});
}

void ScenarioRun::SetPlayLevel(int level)
{
    SetPref("WM_PLAY_LEVEL", level);
}

void ScenarioRun::SetSdkSim(const nlohmann::json& sim)
{
    const fs::path path = mDir / "sdk-sim.json";
    // The temporary stream is flushed and closed at the end of this statement, so the file is
    // complete before the run reads it.
    std::ofstream(path) << sim.dump(2);
    mOptions.sdk.simPath = path.string();
}

fs::path ScenarioRun::StrokesDir()
{
    return fs::path(TUMBLA_SCENARIO_DIR) / "strokes";
}

std::vector<int> ScenarioRun::TemplateNumbers(const std::string& folder, const std::string& prefix)
{
    std::vector<int> numbers;
    const std::string suffix = ".json";
    for (const auto& entry : fs::directory_iterator(fs::path(TUMBLA_CONTENT_DIR) / folder)) {
        const std::string file = entry.path().filename().string();
        // The size must exceed prefix plus suffix, so at least one character is left for the
        // number. With prefix "Level ", "Level 12.json" has 13 characters against 11 and leaves
        // "12"; "Level .json" has exactly 11 and is passed over, as std::stoi would throw on an
        // empty string.
        if (file.size() <= prefix.size() + suffix.size() || file.rfind(prefix, 0) != 0 ||
            file.compare(file.size() - suffix.size(), suffix.size(), suffix) != 0)
            continue;
        const std::string digits = file.substr(prefix.size(), file.size() - prefix.size() - suffix.size());
        if (std::all_of(digits.begin(), digits.end(), [](unsigned char c) { return std::isdigit(c); }))
            numbers.push_back(std::stoi(digits));
    }
    // Directory iteration has no set order; sorting the integers puts 2 before 10.
    std::sort(numbers.begin(), numbers.end());
    return numbers;
}

nlohmann::json ScenarioRun::StrokeWithClicks(const std::string& strokeFile,
                                             const std::vector<std::pair<double, std::string>>& clicks)
{
    nlohmann::json script = nlohmann::json::parse(std::ifstream(StrokesDir() / strokeFile));
    for (const auto& [t, target] : clicks)
        script.push_back({{"t", t}, {"action", "click"}, {"target", target}});
    // Stable, so at equal times the stored actions stay ahead of the clicks, and the clicks keep
    // the order given.
    std::stable_sort(script.begin(), script.end(),
                     [](const nlohmann::json& a, const nlohmann::json& b) { return a["t"] < b["t"]; });
    return script;
}

ScenarioTrace ScenarioRun::PlayStroke(const std::string& strokeFile, double seconds)
{
    return Run((StrokesDir() / strokeFile).string(), seconds);
}

ScenarioTrace ScenarioRun::Play(const nlohmann::json& script, double seconds)
{
    const fs::path path = mDir / "script.json";
    std::ofstream(path) << script.dump(2);
    return Run(path.string(), seconds);
}

ScenarioTrace ScenarioRun::Run(const std::string& scriptPath, double seconds)
{
    mOptions.scriptPath = scriptPath;
    engine::Debug::SetConsoleEnabled(false);
    ScenarioTrace trace;
    bool stop = false;
    // The listener refers to locals of this call, so it has to be removed before they go out of
    // scope.
    const int listener = engine::Trace::AddListener([&](const nlohmann::json& e) {
        trace.events.push_back(e);
        const std::string type = e["type"];
        if (onEvent)
            onEvent(e);
        // Only a flag is set here: the current frame runs to its end, and its later events are
        // still recorded.
        if ((stopAtResult && type == "level_result") || (stopWhen && stopWhen(e)))
            stop = true;
    });
    auto clock = std::make_unique<engine::ManualClock>();
    // Taken before the clock's ownership moves into the session, since the frame loop still has to
    // advance it.
    engine::ManualClock& manual = *clock;
    // Rounds up, so a partial frame is played whole: 0.05 s at 0.02 s a frame gives 3 frames.
    const long long frames = static_cast<long long>(std::ceil(seconds / mOptions.frameTime));
    trace.exitCode = app::RunSession(mOptions, std::move(clock), [&](engine::Runtime& runtime, long long& framesRun) {
        runtime.GetOrAddSystem<engine::RenderSystem>().SetDrawOnDemand(true);
        for (; framesRun < frames && !stop && !runtime.QuitRequested(); ++framesRun) {
            manual.Advance(mOptions.frameTime);
            runtime.Frame();
        }
        return 0;
    });
    engine::Trace::RemoveListener(listener);
    return trace;
}

} // namespace scenarios
