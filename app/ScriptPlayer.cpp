/*
 * Turns a JSON list into timed actions and plays them into the runtime. Load and FromText both end
 * in Parse, which reads entry by entry through ReadAction and sorts the result by time.
 * ScriptPlayer then walks that list with a single index, which moves forward only: OnInputPoll
 * passes the clock's time to Dispatch, and Dispatch hands each due action to Perform. What parsing
 * has checked, such as key names and required positions, Perform relies on without testing again.
 */
#include "app/ScriptPlayer.h"

#include "engine/content/JsonReader.h"
#include "engine/content/Resources.h"
#include "engine/core/Runtime.h"
#include "engine/input/InputSystem.h"
#include "engine/reflect/FieldTraits.h"
#include "engine/reflect/FiniteNumber.h"
#include "engine/services/Application.h"
#include "engine/services/Log.h"
#include "engine/services/Trace.h"

#include <fmt/format.h>

#include <algorithm>
#include <map>

namespace app {

using Kind = ScriptAction::Kind;

namespace {

// The names a script may use for a single action. "stroke" is absent because ReadAction expands it
// before looking here.
const std::map<std::string, Kind>& KindNames()
{
    static const std::map<std::string, Kind> names = {
        {"press", Kind::Press},     {"move", Kind::Move},       {"release", Kind::Release}, {"click", Kind::Click},
        {"keydown", Kind::KeyDown}, {"keyup", Kind::KeyUp},     {"key", Kind::Key},         {"focus", Kind::Focus},
        {"pause", Kind::Pause},     {"network", Kind::Network}, {"quit", Kind::Quit},       {"ad_close", Kind::AdClose},
        {"consent", Kind::Consent}};
    return names;
}

// Searches the table backwards, from kind to name, for the trace. The returned pointer stays valid
// because the map is static and is not changed after it is built.
const char* KindName(Kind kind)
{
    for (const auto& [name, k] : KindNames())
        if (k == kind)
            return name.c_str();
    return "?";
}

// A string field of an action into `out` (left alone when absent); false, with an error
// naming the field, when it holds anything but a string.
bool ReadString(const nlohmann::json& entry, const char* field, std::string& out, std::string& error)
{
    const auto it = entry.find(field);
    if (it == entry.end())
        return true;
    if (!it->is_string()) {
        error = fmt::format("\"{}\" must be a string, got {}", field, engine::DescribeJson(*it));
        return false;
    }
    out = it->get<std::string>();
    return true;
}

// One coordinate of a position, screen pixels or world units: finite and within a million, so
// that neither the camera's mapping nor the physics of what the finger touches overflows.
bool ReadCoordinate(const nlohmann::json& v, float& out, std::string& error)
{
    // Read into a local first, so `out` keeps its old value when either check fails.
    float value = 0.0f;
    if (!engine::ReadFiniteFloat(v, value, error))
        return false;
    if (!engine::IsFiniteWithin(value, Script::kMaxCoordinate)) {
        error = engine::ExpectedGot(fmt::format("a coordinate within {:g}", Script::kMaxCoordinate), v);
        return false;
    }
    out = value;
    return true;
}

// Reads a two-element array; `what` starts the error text. A bad second coordinate leaves the
// first already written to `out`, so a caller must drop the point on failure, as those here do.
bool ReadPoint(const nlohmann::json& v, const std::string& what, engine::Vector2& out, std::string& error)
{
    if (!v.is_array() || v.size() != 2) {
        error = fmt::format("{} must be [x, y], got {}", what, engine::DescribeJson(v));
        return false;
    }
    std::string why;
    if (!ReadCoordinate(v[0], out.x, why) || !ReadCoordinate(v[1], out.y, why)) {
        error = what + ": " + why;
        return false;
    }
    return true;
}

// Looks for "world", then "screen", then the pair "x" and "y"; the first form found wins and the
// others are not read. Finding none is a success with hasPosition still false, since whether a
// position is required depends on the kind and is settled in ReadFields.
bool ReadPosition(const nlohmann::json& entry, ScriptAction& a, std::string& error)
{
    if (entry.contains("world")) {
        a.world = true;
        a.hasPosition = true;
        return ReadPoint(entry["world"], "\"world\"", a.position, error);
    }
    if (entry.contains("screen")) {
        a.hasPosition = true;
        return ReadPoint(entry["screen"], "\"screen\"", a.position, error);
    }
    if (!entry.contains("x") && !entry.contains("y"))
        return true;
    // Reached when at least one of the two is present, so this refuses half a position.
    if (!entry.contains("x") || !entry.contains("y")) {
        error = "x and y must both be numbers";
        return false;
    }
    std::string why;
    for (const char* axis : {"x", "y"}) {
        // The conditional picks which member of the position the coordinate is written to.
        if (!ReadCoordinate(entry[axis], axis[0] == 'x' ? a.position.x : a.position.y, why)) {
            error = fmt::format("\"{}\": {}", axis, why);
            return false;
        }
    }
    a.hasPosition = true;
    return true;
}

// A time or duration in seconds: finite, zero or more, and short enough to count in frames.
bool ReadSeconds(const nlohmann::json& v, const char* field, double& out, std::string& error)
{
    double seconds = 0.0;
    std::string why;
    if (!engine::ReadFiniteDouble(v, seconds, why) || seconds < 0.0 || seconds > Script::kMaxTime) {
        error = fmt::format("\"{}\" must be a number of seconds from 0 to {:g}, got {}", field, Script::kMaxTime,
                            engine::DescribeJson(v));
        return false;
    }
    out = seconds;
    return true;
}

// A "stroke" entry is shorthand for a press, moves spread over its duration, and a release
// once the finger has rested on the last point.
bool ExpandStroke(const nlohmann::json& entry, double t, std::vector<ScriptAction>& out, std::string& error)
{
    const bool world = entry.contains("world");
    // Missing "points" becomes a null value, which the array test below refuses. The conditional
    // yields a temporary, and binding it to the reference keeps it alive until the function
    // returns.
    const nlohmann::json& points = world ? entry["world"] : entry.value("points", nlohmann::json());
    if (!points.is_array() || points.empty()) {
        error = "a stroke needs \"points\" (screen) or \"world\": a list of [x, y]";
        return false;
    }
    double duration = 0.5;
    if (entry.contains("duration") && !ReadSeconds(entry["duration"], "duration", duration, error))
        return false;
    if (t + duration > Script::kMaxTime) {
        error = fmt::format("the stroke ends after {:g} s", Script::kMaxTime);
        return false;
    }
    const size_t n = points.size();
    for (size_t i = 0; i < n; ++i) {
        ScriptAction a;
        if (!ReadPoint(points[i], "stroke point " + std::to_string(i), a.position, error))
            return false;
        // Points are spaced evenly in time, whatever the distance between them: three points from
        // t = 2 over 0.5 s fall at 2.0, 2.25 and 2.5. A single point is sent at t itself, which
        // also avoids dividing by zero.
        a.t = t + (n > 1 ? duration * static_cast<double>(i) / static_cast<double>(n - 1) : 0.0);
        a.kind = i == 0 ? Kind::Press : Kind::Move;
        a.world = world;
        a.hasPosition = true;
        out.push_back(a);
    }
    // The list was not empty, so the last action in `out` is this stroke's final point; copying it
    // lifts the finger at the same place. In the example above that happens at 2.6.
    ScriptAction release = out.back();
    release.kind = Kind::Release;
    release.t += Script::kStrokeRest;
    out.push_back(release);
    return true;
}

// The fields of one action other than its time and kind; false with `error` on a bad one.
bool ReadFields(const nlohmann::json& entry, ScriptAction& a, std::string& error)
{
    // Runs for every kind, so a malformed position is an error even on an action that has no use
    // for one.
    if (!ReadPosition(entry, a, error))
        return false;
    switch (a.kind) {
    case Kind::Press:
    case Kind::Move:
        if (!a.hasPosition) {
            error = "needs a position";
            return false;
        }
        return true;
    case Kind::Click:
        if (!ReadString(entry, "target", a.target, error))
            return false;
        if (a.target.empty()) {
            error = "click needs a \"target\" object name";
            return false;
        }
        return true;
    case Kind::Key:
    case Kind::KeyDown:
    case Kind::KeyUp:
        if (!ReadString(entry, "key", a.target, error))
            return false;
        // Refusing unknown names here lets Perform look the key up again without handling a
        // failure.
        if (engine::KeyCodeFromName(a.target.c_str()) == engine::KeyCode::None) {
            error = "unknown key '" + a.target + "'";
            return false;
        }
        return true;
    case Kind::Focus:
    case Kind::Pause:
    case Kind::Network:
    case Kind::Consent:
        // The value must be written out; the default of true in ScriptAction does not stand in for
        // a missing one.
        if (!entry.contains("value") || !entry["value"].is_boolean()) {
            error = "needs \"value\": true or false";
            return false;
        }
        a.value = entry["value"].get<bool>();
        return true;
    // Release, Quit, AdClose and Consent's siblings without further fields end here. A release may
    // lack a position: Perform then lifts the finger where the pointer is.
    default:
        return true;
    }
}

// Reads entry `index`, appending its actions to `out`; false with `error` naming the entry.
bool ReadAction(const nlohmann::json& entry, size_t index, std::vector<ScriptAction>& out, std::string& error)
{
    std::string kind;
    std::string why;
    // Until the name has been read the message carries only the index, counted from 0; afterwards
    // both, as in "action 3 (press): needs a position".
    auto fail = [&](const std::string& what) {
        error = kind.empty() ? fmt::format("action {}: {}", index, what)
                             : fmt::format("action {} ({}): {}", index, kind, what);
        return false;
    };
    if (!entry.is_object())
        return fail("not an object");
    if (!entry.contains("action"))
        return fail("needs \"action\", the action's name");
    if (!ReadString(entry, "action", kind, why))
        return fail(why);
    if (!entry.contains("t"))
        return fail("needs \"t\", its time in seconds");
    double t = 0.0;
    if (!ReadSeconds(entry["t"], "t", t, why))
        return fail(why);
    // A stroke that fails midway may have appended some of its points already; Parse then drops
    // the whole list, so they are not played.
    if (kind == "stroke")
        return ExpandStroke(entry, t, out, why) || fail(why);
    const auto it = KindNames().find(kind);
    if (it == KindNames().end())
        return fail("unknown action '" + kind + "'");
    ScriptAction a;
    a.t = t;
    a.kind = it->second;
    if (!ReadFields(entry, a, why))
        return fail(why);
    out.push_back(a);
    return true;
}

} // namespace

// Stops at the first bad entry and returns no script at all, so a run cannot start with part of
// one.
std::optional<Script> Script::Parse(const nlohmann::json& json, std::string& error)
{
    if (!json.is_array()) {
        error = "a script is a JSON list of actions";
        return std::nullopt;
    }
    Script script;
    for (size_t i = 0; i < json.size(); ++i)
        if (!ReadAction(json[i], i, script.actions, error))
            return std::nullopt;
    // Dispatch stops at the first action that is not yet due and LastActionTime reads the last
    // element, so both need time order. The sort is stable to keep, for example, a press ahead of
    // a release given the same time. Strokes that overlap in time end up interleaved.
    std::stable_sort(script.actions.begin(), script.actions.end(),
                     [](const ScriptAction& a, const ScriptAction& b) { return a.t < b.t; });
    return script;
}

// A failed read replaces the reader's own message with one naming the path; a parse failure keeps
// its message and gets the path in front.
std::optional<Script> Script::Load(const std::string& path, std::string& error)
{
    std::string text;
    if (!engine::Resources::ReadText(path, text, error)) {
        error = "cannot read script '" + path + "'";
        return std::nullopt;
    }
    auto script = FromText(text, error);
    if (!script)
        error = "script '" + path + "': " + error;
    return script;
}

std::optional<Script> Script::FromText(std::string_view text, std::string& error)
{
    nlohmann::json json;
    if (!engine::JsonReader::Parse(text, json, error))
        return std::nullopt;
    return Parse(json, error);
}

void ScriptPlayer::OnInputPoll()
{
    Dispatch(engine::Runtime::Current().clock().Now());
}

void ScriptPlayer::Dispatch(double now)
{
    // The game samples the pointer once a frame, so two pointer actions in one frame would
    // leave it only the last: a pointer action that finds one already sent this frame waits
    // for the next, and everything after it waits behind it, keeping the script's order.
    bool pointerSent = false;
    // The tolerance absorbs rounding in a clock built from summed steps: ten steps of 0.1 make
    // 0.9999999999999999, and an action at 1.0 should still run then.
    while (mNext < mScript.actions.size() && mScript.actions[mNext].t <= now + 1e-9) {
        const ScriptAction& a = mScript.actions[mNext];
        const bool pointer = a.kind == Kind::Press || a.kind == Kind::Move || a.kind == Kind::Release;
        // mNext still points at this action, so the next call starts with it. Given a press, a key
        // and a move all at 0, the first frame sends the press and the key, the second the move.
        if (pointer && pointerSent)
            return;
        pointerSent = pointerSent || pointer;
        Perform(a);
        ++mNext;
    }
}

// Carries out one action and traces it. Dispatch moves on whatever happens here, so an action that
// fails is not tried again.
void ScriptPlayer::Perform(const ScriptAction& a)
{
    auto& runtime = engine::Runtime::Current();
    auto& input = runtime.input();
    engine::Vector2 screen = a.position;
    if (a.hasPosition && a.world) {
        // Mapped when the action is performed, not when it is parsed, so the point lands where the
        // camera shows it at that moment.
        auto mapped = worldToScreen ? worldToScreen(a.position) : std::nullopt;
        if (!mapped) {
            engine::Debug::LogErrorf("script: no camera to place world point ({}, {}); action skipped", a.position.x,
                                     a.position.y);
            // Leaves before the trace call, so a skipped action appears in the log but not as a
            // "script" event.
            return;
        }
        screen = *mapped;
    }
    // "t" is the time written in the script; an action held back for a later frame still shows its
    // original one.
    nlohmann::json fields = {{"action", KindName(a.kind)}, {"t", a.t}};
    if (a.hasPosition)
        fields["screen"] = {screen.x, screen.y};
    using EK = engine::InputEvent::Kind;
    switch (a.kind) {
    case Kind::Press:
        input.Push({EK::PointerDown, screen});
        break;
    case Kind::Move:
        input.Push({EK::PointerMove, screen});
        break;
    case Kind::Release:
        input.Push({EK::PointerUp, a.hasPosition ? screen : input.PointerPosition()});
        break;
    case Kind::Click: {
        fields["target"] = a.target;
        // An unset hook counts as nothing clicked, the same as a name that is not found.
        const bool clicked = clickByName && clickByName(a.target);
        fields["clicked"] = clicked;
        if (!clicked)
            engine::Debug::LogWarningf("script: nothing named '{}' to click", a.target);
        break;
    }
    case Kind::Key:
    case Kind::KeyDown:
    case Kind::KeyUp: {
        const engine::KeyCode key = engine::KeyCodeFromName(a.target.c_str());
        fields["key"] = a.target;
        // Key pushes both events, down before up, in the same poll. KeyDown pushes just the first,
        // leaving the key down until a KeyUp action follows.
        if (a.kind != Kind::KeyUp)
            input.Push({EK::KeyDown, {}, key});
        if (a.kind != Kind::KeyDown)
            input.Push({EK::KeyUp, {}, key});
        break;
    }
    case Kind::Focus:
        fields["value"] = a.value;
        runtime.SendApplicationFocus(a.value);
        break;
    case Kind::Pause:
        fields["value"] = a.value;
        runtime.SendApplicationPause(a.value);
        break;
    case Kind::Network:
        fields["value"] = a.value;
        // Sets shared state that lasts until something assigns it again; true is reported as a
        // local network connection.
        engine::Application::internetReachability = a.value ? engine::NetworkReachability::ReachableViaLocalAreaNetwork
                                                            : engine::NetworkReachability::NotReachable;
        break;
    case Kind::Quit:
        runtime.RequestQuit();
        break;
    case Kind::AdClose:
        // False both when no hook is set and when the hook found nothing to close.
        fields["done"] = closeAd && closeAd();
        break;
    case Kind::Consent:
        fields["value"] = a.value;
        fields["done"] = answerConsent && answerConsent(a.value);
        break;
    }
    // Emitted last, so that the event can carry the outcome of the action, such as "clicked" or
    // "done".
    engine::Trace::Emit("script", std::move(fields));
}

} // namespace app
