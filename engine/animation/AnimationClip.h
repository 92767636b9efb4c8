#pragma once

#include "engine/animation/AnimationTrack.h"
#include "engine/content/Asset.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <vector>

namespace engine {

// A keyframed animation of an object and its children. An asset: Resources loads
// "Anim/Popup_Open" from Anim/Popup_Open.anim.json.
//
//   {"duration": 0.5, "loop": false, "tracks": [
//       {"property": "scale", "keys": [{"time": 0, "value": [0, 0, 1]}, {"time": 0.5, "value": [1, 1, 1]}]},
//       {"path": "Glow", "property": "color", "keys": [{"time": 0, "value": [1, 1, 1, 0]}]},
//       {"path": "Spark", "property": "active", "keys": [{"time": 0, "value": false}, {"time": 0.3, "value": true}]}]}
//
// "duration" defaults to the time of the last key.
class AnimationClip : public Asset
{
public:
    float duration = 0.0f; // seconds
    bool loop = false;
    std::vector<AnimationTrack> tracks;

    // Where in the clip `seconds` of play lands: wrapped for a loop, held at the end otherwise.
    float ClipTime(double seconds) const;

    // Null with `error` naming the field at fault.
    static std::shared_ptr<AnimationClip> FromJson(const nlohmann::json& j, std::string& error);
};

} // namespace engine
