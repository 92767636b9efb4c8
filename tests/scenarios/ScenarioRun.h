#pragma once

#include "app/RunOptions.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace scenarios {

// What one headless run of the game wrote to its trace, in order.
struct ScenarioTrace
{
    std::vector<nlohmann::json> events;
    int exitCode = 0;

    std::vector<nlohmann::json> Of(const std::string& type) const;
    // The first event of `type`, or null when there is none.
    nlohmann::json First(const std::string& type) const;
    size_t Count(const std::string& type) const { return Of(type).size(); }
    // "WIN", "LOSE", or "" when the level did not end.
    std::string Result() const;
    // The game time of the first event of `type`; -1 when there is none.
    double TimeOf(const std::string& type) const;
};

// One headless game run in a private data folder: the store is seeded first, then the scene
// plays the script (world or screen strokes) until the level's result is traced or the time
// runs out. Like any headless run it draws no frame nobody looks at; world strokes land where
// they would on screen, through the main camera.
class ScenarioRun
{
public:
    explicit ScenarioRun(const std::string& name);
    ~ScenarioRun();
    ScenarioRun(const ScenarioRun&) = delete;
    ScenarioRun& operator=(const ScenarioRun&) = delete;

    // Stored before the run starts, as the player's store would hold it.
    void SetPref(const std::string& key, int value);
    // The template the game manager picks (the stored play level).
    void SetPlayLevel(int level);
    // The scene the run starts in ("GamePlay" unless told).
    void SetScene(const std::string& scene) { mOptions.scene = scene; }
    // The seed of the game's random source.
    void SetSeed(uint32_t value) { mOptions.seed = value; }
    // Plays from another content folder than the project's.
    void SetContentDir(const std::string& dir) { mOptions.contentDir = dir; }
    // Scripts the simulated advertisement and analytics services (`--sdk-sim`).
    void SetSdkSim(const nlohmann::json& sim);

    // Plays a stored stroke script ("level-1.json" under tests/scenarios/strokes).
    ScenarioTrace PlayStroke(const std::string& strokeFile, double seconds = 12.0);
    // Plays a script given as JSON.
    ScenarioTrace Play(const nlohmann::json& script, double seconds = 12.0);

    // Runs on after the level's result instead of stopping there (for what follows a win).
    bool stopAtResult = true;
    // Stops the run after the frame in which this returns true for an event (besides the result).
    std::function<bool(const nlohmann::json&)> stopWhen;
    // Called with each event as it is written, while the game's objects are live.
    std::function<void(const nlohmann::json&)> onEvent;

    static std::filesystem::path StrokesDir();
    // The numbers N of the content files `folder`/<prefix>N.json, in order ("Level", "Level ").
    static std::vector<int> TemplateNumbers(const std::string& folder, const std::string& prefix);
    // A stored stroke script with `clicks` (time, object name) appended, in time order.
    static nlohmann::json StrokeWithClicks(const std::string& strokeFile,
                                           const std::vector<std::pair<double, std::string>>& clicks);

private:
    ScenarioTrace Run(const std::string& scriptPath, double seconds);

    std::filesystem::path mDir;
    app::RunOptions mOptions;
};

} // namespace scenarios
