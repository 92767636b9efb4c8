/*
 * Builds a clip from JSON and maps elapsed play time to a position inside it. Parsing stops at the
 * first bad field and drops the half-built clip, so the caller gets a complete clip or null.
 */
#include "engine/animation/AnimationClip.h"

#include "engine/reflect/FiniteNumber.h"

#include <algorithm>
#include <cmath>

namespace engine {

float AnimationClip::ClipTime(double seconds) const
{
    // Keys that all sit at time 0 give a duration of 0, and fmod by 0 would yield NaN.
    if (duration <= 0.0f)
        return 0.0f;
    // With a duration of 0.5, 1.2 s of play gives 0.2 in a loop and 0.5 otherwise.
    if (loop)
        return static_cast<float>(std::fmod(std::max(seconds, 0.0), static_cast<double>(duration)));
    return static_cast<float>(std::clamp(seconds, 0.0, static_cast<double>(duration)));
}

std::shared_ptr<AnimationClip> AnimationClip::FromJson(const nlohmann::json& j, std::string& error)
{
    if (!j.is_object()) {
        error = "an animation clip must be an object";
        return nullptr;
    }
    auto clip = std::make_shared<AnimationClip>();
    if (auto loop = j.find("loop"); loop != j.end()) {
        if (!loop->is_boolean()) {
            error = "loop: expected true or false";
            return nullptr;
        }
        clip->loop = loop->get<bool>();
    }
    auto tracks = j.find("tracks");
    if (tracks == j.end() || !tracks->is_array()) {
        error = "tracks: expected a list";
        return nullptr;
    }
    float lastKey = 0.0f;
    for (size_t i = 0; i < tracks->size(); ++i) {
        AnimationTrack track;
        if (!AnimationTrack::FromJson((*tracks)[i], track, error)) {
            error = "tracks[" + std::to_string(i) + "]" + error;
            return nullptr;
        }
        // back() is the latest key, since a parsed track has at least one and keeps them sorted.
        lastKey = std::max(lastKey, track.keys.back().time);
        clip->tracks.push_back(std::move(track));
    }
    clip->duration = lastKey;
    if (auto duration = j.find("duration"); duration != j.end()) {
        std::string why;
        float seconds = 0.0f;
        if (!ReadFiniteFloat(*duration, seconds, why) || !(seconds > 0.0f)) {
            error = "duration: expected a number of seconds above 0";
            return nullptr;
        }
        clip->duration = seconds;
    }
    return clip;
}

} // namespace engine
