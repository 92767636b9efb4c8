#pragma once

#include <nlohmann/json.hpp>

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// What a track animates on its target object.
enum class AnimatedProperty {
    Position, // local position
    Rotation, // local euler angles, degrees (interpolated as angles, so 0 → 360 spins)
    Scale,    // local scale
    Color,    // the colour of the object's Tintable component (renderer, image, text)
    Active,   // the object's active flag; steps, never blends
};

const char* AnimatedPropertyName(AnimatedProperty property);
std::optional<AnimatedProperty> ParseAnimatedProperty(std::string_view name);

// Up to four numbers: x, y, z for vectors, r, g, b, a for colours, x (0 or 1) for the flag.
using TrackValue = std::array<float, 4>;

struct AnimationKey
{
    float time = 0.0f; // seconds from the clip's start
    TrackValue value{};
};

// One property of one object, keyed over time. `path` names the object from the animator's
// own ("" is the animator's object, "Body/Eye" a grandchild).
struct AnimationTrack
{
    std::string path;
    AnimatedProperty property = AnimatedProperty::Position;
    std::vector<AnimationKey> keys; // sorted by time

    // Linear between keys (a step for Active); before the first key the first value, after
    // the last the last value. A track without keys gives zeros.
    TrackValue Sample(float time) const;

    // {"path": "Body", "property": "scale", "keys": [{"time": 0, "value": [1, 1, 1]}, ...]}.
    // Colours take 3 or 4 numbers, vectors 2 or 3, the flag a bool. On bad input returns false
    // with `error` naming the field from the track down (".keys[2].value: ...").
    static bool FromJson(const nlohmann::json& j, AnimationTrack& out, std::string& error);
};

} // namespace engine
