#include "app/ScriptPlayer.h"

#include "engine/core/Runtime.h"
#include "engine/input/InputSystem.h"
#include "engine/services/Application.h"
#include "engine/services/Log.h"
#include "engine/services/Trace.h"

#include <algorithm>
#include <fstream>
#include <map>

namespace app {

using Kind = ScriptAction::Kind;

namespace {

const std::map<std::string, Kind>& KindNames()
{
    static const std::map<std::string, Kind> names = {
        {"press", Kind::Press},     {"move", Kind::Move},       {"release", Kind::Release}, {"click", Kind::Click},
        {"keydown", Kind::KeyDown}, {"keyup", Kind::KeyUp},     {"key", Kind::Key},         {"focus", Kind::Focus},
        {"pause", Kind::Pause},     {"network", Kind::Network}, {"quit", Kind::Quit},       {"ad_close", Kind::AdClose},
        {"consent", Kind::Consent}};
    return names;
}

const char* KindName(Kind kind)
{
    for (const auto& [name, k] : KindNames())
        if (k == kind)
            return name.c_str();
    return "?";
}

bool ReadPosition(const nlohmann::json& entry, ScriptAction& a, std::string& error)
{
    auto readPair = [&](const nlohmann::json& v) {
        if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number()) {
            error = "a position is [x, y]";
            return false;
        }
        a.position = {v[0].get<float>(), v[1].get<float>()};
        a.hasPosition = true;
        return true;
    };
    if (entry.contains("world")) {
        a.world = true;
        return readPair(entry["world"]);
    }
    if (entry.contains("screen"))
        return readPair(entry["screen"]);
    if (entry.contains("x") || entry.contains("y")) {
        if (!entry.value("x", nlohmann::json()).is_number() || !entry.value("y", nlohmann::json()).is_number()) {
            error = "x and y must both be numbers";
            return false;
        }
        a.position = {entry["x"].get<float>(), entry["y"].get<float>()};
        a.hasPosition = true;
    }
    return true;
}

// A "stroke" entry is shorthand for a press, moves and a release spread over its duration.
bool ExpandStroke(const nlohmann::json& entry, double t, std::vector<ScriptAction>& out, std::string& error)
{
    const bool world = entry.contains("world");
    const nlohmann::json& points = world ? entry["world"] : entry.value("points", nlohmann::json());
    if (!points.is_array() || points.empty()) {
        error = "a stroke needs \"points\" (screen) or \"world\": a list of [x, y]";
        return false;
    }
    const double duration = entry.value("duration", 0.5);
    if (!(duration >= 0.0)) {
        error = "a stroke's duration must be zero or more seconds";
        return false;
    }
    const size_t n = points.size();
    for (size_t i = 0; i < n; ++i) {
        const auto& p = points[i];
        if (!p.is_array() || p.size() != 2 || !p[0].is_number() || !p[1].is_number()) {
            error = "stroke point " + std::to_string(i) + " is not [x, y]";
            return false;
        }
        ScriptAction a;
        a.t = t + (n > 1 ? duration * static_cast<double>(i) / static_cast<double>(n - 1) : 0.0);
        a.kind = i == 0 ? Kind::Press : Kind::Move;
        a.position = {p[0].get<float>(), p[1].get<float>()};
        a.world = world;
        a.hasPosition = true;
        out.push_back(a);
    }
    ScriptAction release = out.back();
    release.kind = Kind::Release;
    out.push_back(release);
    return true;
}

} // namespace

std::optional<Script> Script::Parse(const nlohmann::json& json, std::string& error)
{
    if (!json.is_array()) {
        error = "a script is a JSON list of actions";
        return std::nullopt;
    }
    Script script;
    for (size_t i = 0; i < json.size(); ++i) {
        const auto& entry = json[i];
        auto fail = [&](const std::string& why) {
            error = "action " + std::to_string(i) + ": " + why;
            return std::nullopt;
        };
        if (!entry.is_object())
            return fail("not an object");
        const auto t = entry.value("t", nlohmann::json(0.0));
        if (!t.is_number() || !(t.get<double>() >= 0.0))
            return fail("\"t\" must be a time in seconds, zero or more");
        const std::string kind = entry.value("action", std::string());
        if (kind == "stroke") {
            std::string why;
            if (!ExpandStroke(entry, t.get<double>(), script.actions, why))
                return fail(why);
            continue;
        }
        auto it = KindNames().find(kind);
        if (it == KindNames().end())
            return fail("unknown action '" + kind + "'");
        ScriptAction a;
        a.t = t.get<double>();
        a.kind = it->second;
        std::string why;
        if (!ReadPosition(entry, a, why))
            return fail(why);
        switch (a.kind) {
        case Kind::Press:
        case Kind::Move:
            if (!a.hasPosition)
                return fail("needs a position");
            break;
        case Kind::Click:
            a.target = entry.value("target", std::string());
            if (a.target.empty())
                return fail("click needs a \"target\" object name");
            break;
        case Kind::Key:
        case Kind::KeyDown:
        case Kind::KeyUp:
            a.target = entry.value("key", std::string());
            if (engine::KeyCodeFromName(a.target.c_str()) == engine::KeyCode::None)
                return fail("unknown key '" + a.target + "'");
            break;
        case Kind::Focus:
        case Kind::Pause:
        case Kind::Network:
        case Kind::Consent:
            if (!entry.contains("value") || !entry["value"].is_boolean())
                return fail("needs \"value\": true or false");
            a.value = entry["value"].get<bool>();
            break;
        default:
            break;
        }
        script.actions.push_back(a);
    }
    std::stable_sort(script.actions.begin(), script.actions.end(),
                     [](const ScriptAction& a, const ScriptAction& b) { return a.t < b.t; });
    return script;
}

std::optional<Script> Script::Load(const std::string& path, std::string& error)
{
    std::ifstream in(path);
    if (!in) {
        error = "cannot read script '" + path + "'";
        return std::nullopt;
    }
    nlohmann::json json = nlohmann::json::parse(in, nullptr, false);
    if (json.is_discarded()) {
        error = "script '" + path + "' is not valid JSON";
        return std::nullopt;
    }
    auto script = Parse(json, error);
    if (!script)
        error = "script '" + path + "': " + error;
    return script;
}

void ScriptPlayer::OnInputPoll()
{
    Dispatch(engine::Runtime::Current().clock().Now());
}

void ScriptPlayer::Dispatch(double now)
{
    while (mNext < mScript.actions.size() && mScript.actions[mNext].t <= now + 1e-9)
        Perform(mScript.actions[mNext++]);
}

void ScriptPlayer::Perform(const ScriptAction& a)
{
    auto& runtime = engine::Runtime::Current();
    auto& input = runtime.input();
    engine::Vector2 screen = a.position;
    if (a.hasPosition && a.world) {
        auto mapped = worldToScreen ? worldToScreen(a.position) : std::nullopt;
        if (!mapped) {
            engine::Debug::LogErrorf("script: no camera to place world point ({}, {}); action skipped", a.position.x,
                                     a.position.y);
            return;
        }
        screen = *mapped;
    }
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
        engine::Application::internetReachability = a.value ? engine::NetworkReachability::ReachableViaLocalAreaNetwork
                                                            : engine::NetworkReachability::NotReachable;
        break;
    case Kind::Quit:
        runtime.RequestQuit();
        break;
    case Kind::AdClose:
        fields["done"] = closeAd && closeAd();
        break;
    case Kind::Consent:
        fields["value"] = a.value;
        fields["done"] = answerConsent && answerConsent(a.value);
        break;
    }
    engine::Trace::Emit("script", std::move(fields));
}

} // namespace app
