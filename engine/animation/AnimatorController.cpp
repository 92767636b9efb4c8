/*
 * Builds a controller from JSON and finds its states by name. FromJson reads the states first,
 * because the default state and the transitions are checked against them. The helpers return false
 * with a message in error, and the callers put their position in front, so a bad clip in the
 * second state reads "states[1]: clip: ...". The first failure ends the load with null, so a
 * partly filled controller is not returned.
 */
#include "engine/animation/AnimatorController.h"

#include "engine/content/Resources.h"
#include "engine/reflect/FiniteNumber.h"

#include <cmath>

namespace engine {

namespace {

// An absent key counts as success and leaves out untouched, so the struct's default applies. A key
// that is present with another type, null included, is an error.
bool ReadString(const nlohmann::json& j, const char* key, std::string& out, std::string& error)
{
    auto it = j.find(key);
    if (it == j.end())
        return true;
    if (!it->is_string()) {
        error = std::string(key) + ": expected a string";
        return false;
    }
    out = it->get<std::string>();
    return true;
}

bool ReadNumber(const nlohmann::json& j, const char* key, float& out, std::string& error)
{
    auto it = j.find(key);
    if (it == j.end())
        return true;
    std::string why;
    if (!ReadFiniteFloat(*it, out, why)) {
        error = std::string(key) + ": " + why;
        return false;
    }
    return true;
}

bool ReadState(const nlohmann::json& j, AnimatorState& out, std::string& error)
{
    if (!j.is_object()) {
        error = "expected an object";
        return false;
    }
    if (!ReadString(j, "name", out.name, error) || !ReadNumber(j, "speed", out.speed, error))
        return false;
    if (out.name.empty()) {
        error = "name: every state needs a name";
        return false;
    }
    auto clip = j.find("clip");
    // Unlike the string and number fields, a null clip is treated the same as an absent one.
    if (clip == j.end() || clip->is_null())
        return true;
    if (clip->is_string()) {
        out.clip = Resources::TryLoad<AnimationClip>(clip->get_ref<const std::string&>(), error);
    } else {
        out.clip = AnimationClip::FromJson(*clip, error);
    }
    // A clip that fails to load or parse rejects the state, and with it the whole controller.
    if (!out.clip) {
        error = "clip: " + error;
        return false;
    }
    return true;
}

bool ReadTransition(const nlohmann::json& j, const AnimatorController& controller, AnimatorTransition& out,
                    std::string& error)
{
    if (!j.is_object()) {
        error = "expected an object";
        return false;
    }
    if (!ReadString(j, "from", out.from, error) || !ReadString(j, "to", out.to, error) ||
        !ReadString(j, "trigger", out.trigger, error) || !ReadNumber(j, "exitTime", out.exitTime, error) ||
        !ReadNumber(j, "duration", out.duration, error))
        return false;
    if (!out.from.empty() && controller.FindState(out.from) < 0) {
        error = "from: no state '" + out.from + "'";
        return false;
    }
    // An empty or absent destination fails here as well, since ReadState lets no state without a
    // name through.
    if (controller.FindState(out.to) < 0) {
        error = "to: no state '" + out.to + "'";
        return false;
    }
    // With neither condition, both tests in Animator::CheckTransitions would be skipped and the
    // transition would fire at the first check.
    if (out.trigger.empty() && out.exitTime < 0.0f) {
        error = "needs a trigger, an exitTime or both";
        return false;
    }
    if (out.duration < 0.0f) {
        error = "duration: expected 0 or more seconds";
        return false;
    }
    return true;
}

} // namespace

int AnimatorController::FindState(std::string_view stateName) const
{
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == stateName)
            return static_cast<int>(i);
    return -1;
}

int AnimatorController::DefaultStateIndex() const
{
    if (states.empty())
        return -1;
    // An empty or unknown name falls back to index 0. FromJson refuses unknown names, but the
    // members are public and can also be filled from code.
    const int named = FindState(defaultState);
    return named >= 0 ? named : 0;
}

std::shared_ptr<AnimatorController> AnimatorController::FromJson(const nlohmann::json& j, std::string& error)
{
    if (!j.is_object()) {
        error = "an animator controller must be an object";
        return nullptr;
    }
    auto controller = std::make_shared<AnimatorController>();
    auto states = j.find("states");
    if (states == j.end() || !states->is_array() || states->empty()) {
        error = "states: expected a list of at least one state";
        return nullptr;
    }
    for (size_t i = 0; i < states->size(); ++i) {
        AnimatorState state;
        if (!ReadState((*states)[i], state, error)) {
            error = "states[" + std::to_string(i) + "]: " + error;
            return nullptr;
        }
        // The new state is not in the list yet, so a match is an earlier one. Names have to be
        // unique because FindState returns the first match, and a second state of that name could
        // not be reached.
        if (controller->FindState(state.name) >= 0) {
            error = "states[" + std::to_string(i) + "]: a second state named '" + state.name + "'";
            return nullptr;
        }
        controller->states.push_back(std::move(state));
    }
    if (!ReadString(j, "defaultState", controller->defaultState, error))
        return nullptr;
    if (!controller->defaultState.empty() && controller->FindState(controller->defaultState) < 0) {
        error = "defaultState: no state '" + controller->defaultState + "'";
        return nullptr;
    }
    // Transitions are optional, but when the key is present it must hold a list, so null is
    // refused.
    if (auto transitions = j.find("transitions"); transitions != j.end()) {
        if (!transitions->is_array()) {
            error = "transitions: expected a list";
            return nullptr;
        }
        for (size_t i = 0; i < transitions->size(); ++i) {
            AnimatorTransition transition;
            if (!ReadTransition((*transitions)[i], *controller, transition, error)) {
                error = "transitions[" + std::to_string(i) + "]: " + error;
                return nullptr;
            }
            controller->transitions.push_back(std::move(transition));
        }
    }
    return controller;
}

} // namespace engine
