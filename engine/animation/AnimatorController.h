#pragma once

#include "engine/animation/AnimationClip.h"
#include "engine/content/Asset.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// A named state: a clip and the rate it plays at.
struct AnimatorState
{
    std::string name;
    std::shared_ptr<const AnimationClip> clip; // null: the state holds the properties' initial values
    float speed = 1.0f;
};

// A move from one state (or from any) to another, blended over `duration` seconds. It fires
// when its trigger is set (consuming it) and, if it has an exit time, once the source state's
// normalized time has reached it. At least one of the two is given.
struct AnimatorTransition
{
    std::string from; // empty: from any state but the destination itself
    std::string to;
    std::string trigger;    // empty: no trigger needed
    float exitTime = -1.0f; // normalized time of the source state; below 0: none
    float duration = 0.0f;  // seconds; 0 switches at once
};

// The states an Animator moves between. An asset: Resources loads "Anim/Popup" from
// Anim/Popup.controller.json.
//
//   {"defaultState": "Hidden",
//    "states": [{"name": "Hidden", "clip": "Anim/Popup_Hidden"},
//               {"name": "Open", "clip": {"duration": 0.3, "tracks": [...]}, "speed": 1.5}],
//    "transitions": [{"from": "Hidden", "to": "Open", "trigger": "open", "duration": 0.1},
//                    {"to": "Hidden", "trigger": "close"},
//                    {"from": "Open", "to": "Idle", "exitTime": 1.0, "duration": 0.2}]}
//
// A state's clip is a clip's resource path or the clip itself. "defaultState" defaults to the
// first state.
class AnimatorController : public Asset
{
public:
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> transitions;
    std::string defaultState;

    // The index of the state with this name, or -1.
    int FindState(std::string_view stateName) const;
    // The default state's index (the first state when unnamed), or -1 without states.
    int DefaultStateIndex() const;

    // Null with `error` naming the field at fault; clip paths load through Resources.
    static std::shared_ptr<AnimatorController> FromJson(const nlohmann::json& j, std::string& error);
};

} // namespace engine
