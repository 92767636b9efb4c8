#pragma once

#include "app/RunOptions.h"

#include "engine/core/Clock.h"
#include "engine/core/RuntimeSystem.h"
#include "engine/math/Vector2.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace app {

// One timed action of a headless script. Times are seconds on the run's clock.
struct ScriptAction
{
    enum class Kind { Press, Move, Release, Click, KeyDown, KeyUp, Key, Focus, Pause, Network, Quit, AdClose, Consent };
    double t = 0.0;
    Kind kind = Kind::Press;
    engine::Vector2 position; // screen pixels, or world units when `world` is set
    bool world = false;
    bool hasPosition = false;
    std::string target; // Click: the object's name; Key*: the key's name
    bool value = true;  // Focus, Pause, Network, Consent (accept)
};

// A script: a JSON list of timed actions (see the README for the format). Parsing returns the
// actions sorted by time, keeping file order among equal times, or an error naming the entry
// and its field; a file that is not JSON gets the line and column of the fault.
struct Script
{
    // The latest time an action may have, in seconds: every run length stays countable in frames.
    static constexpr double kMaxTime = kMaxRunSeconds;
    // The largest coordinate a position may have, in screen pixels or world units.
    static constexpr double kMaxCoordinate = 1e6;
    // How long a stroke's finger rests on its last point before it lifts, in seconds. The
    // game's pointer follows the finger through physics, a few frames behind; lifting at once
    // would cut the stroke's last segment short.
    static constexpr double kStrokeRest = 0.1;

    std::vector<ScriptAction> actions;

    static std::optional<Script> Parse(const nlohmann::json& json, std::string& error);
    static std::optional<Script> FromText(std::string_view text, std::string& error);
    static std::optional<Script> Load(const std::string& path, std::string& error);
};

// Feeds a script into the running app: before input is sampled each frame, every action
// whose time has come (on the runtime's clock) is performed, in order. The pointer is sampled
// once a frame, so each pointer action (press, move, release) gets a frame of its own: one
// that finds another already sent in its frame waits for the next, with all after it.
class ScriptPlayer final : public engine::RuntimeSystem
{
public:
    explicit ScriptPlayer(Script script) : mScript(std::move(script)) {}

    void OnInputPoll() override;

    // World units to screen pixels, through the main camera; unset, world positions are refused.
    static inline std::function<std::optional<engine::Vector2>(engine::Vector2)> worldToScreen;
    // Clicks the named widget; false when there is none to click.
    static inline std::function<bool(const std::string&)> clickByName;
    // The player closes the advertisement card on screen / answers the consent sheet; false when
    // there is none. Set by the advertising layer's start-up.
    static inline std::function<bool()> closeAd;
    static inline std::function<bool(bool accept)> answerConsent;

    bool Finished() const { return mNext >= mScript.actions.size(); }
    double LastActionTime() const { return mScript.actions.empty() ? 0.0 : mScript.actions.back().t; }

private:
    void Dispatch(double now);
    void Perform(const ScriptAction& action);

    Script mScript;
    size_t mNext = 0;
};

} // namespace app
