/*
 * Parses one keyed track from JSON and samples it at a given time. FromJson settles the property
 * first, because that decides which values a key may hold, then checks and sorts the keys; Sample
 * relies on that order for its binary search. Errors are built from the inside out, each level
 * putting its own position in front.
 */
#include "engine/animation/AnimationTrack.h"

#include "engine/reflect/FiniteNumber.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Indexed by the enum's value, so the order must match AnimatedProperty and the count must match
// the loop in ParseAnimatedProperty.
constexpr const char* kNames[] = {"position", "rotation", "scale", "color", "active"};

bool ReadValue(const nlohmann::json& j, AnimatedProperty property, TrackValue& out, std::string& error)
{
    if (property == AnimatedProperty::Active) {
        if (j.is_boolean()) {
            out = {j.get<bool>() ? 1.0f : 0.0f, 0, 0, 0};
            return true;
        }
        error = "expected true or false";
        return false;
    }
    const bool color = property == AnimatedProperty::Color;
    const size_t least = color ? 3 : 2;
    const size_t most = color ? 4 : 3;
    if (!j.is_array() || j.size() < least || j.size() > most) {
        error = color ? "expected 3 or 4 numbers (r, g, b[, a])" : "expected 2 or 3 numbers (x, y[, z])";
        return false;
    }
    // Fills in what a short list leaves out: [1, 2] becomes 1, 2, 0, 1, and a colour of three
    // numbers gets alpha 1.
    out = {0.0f, 0.0f, 0.0f, 1.0f};
    for (size_t i = 0; i < j.size(); ++i) {
        std::string why;
        if (!ReadFiniteFloat(j[i], out[i], why)) {
            error = "[" + std::to_string(i) + "]: " + why;
            return false;
        }
    }
    return true;
}

} // namespace

const char* AnimatedPropertyName(AnimatedProperty property)
{
    return kNames[static_cast<int>(property)];
}

std::optional<AnimatedProperty> ParseAnimatedProperty(std::string_view name)
{
    for (int i = 0; i < 5; ++i)
        if (name == kNames[i])
            return static_cast<AnimatedProperty>(i);
    return std::nullopt;
}

TrackValue AnimationTrack::Sample(float time) const
{
    if (keys.empty())
        return {};
    // This check and the next leave only times strictly between the first and last keys, so the
    // search below finds a key that also has one before it.
    if (time <= keys.front().time)
        return keys.front().value;
    if (time >= keys.back().time)
        return keys.back().value;
    // Finds the first key later than `time`. With keys at 0, 0.3, 0.3 and 1, time 0.3 finds the
    // key at 1, and `a` is the second of the pair at 0.3.
    const auto next =
        std::upper_bound(keys.begin(), keys.end(), time, [](float t, const AnimationKey& key) { return t < key.time; });
    const AnimationKey& b = *next;
    const AnimationKey& a = *(next - 1);
    if (property == AnimatedProperty::Active)
        return a.value;
    const float span = b.time - a.time;
    // Keys at 1 and 3 sampled at 1.5 give 0.25, so a value going from 10 to 20 reads 12.5.
    const float f = span > 0.0f ? (time - a.time) / span : 1.0f;
    TrackValue out;
    for (size_t i = 0; i < out.size(); ++i)
        out[i] = a.value[i] + (b.value[i] - a.value[i]) * f;
    return out;
}

bool AnimationTrack::FromJson(const nlohmann::json& j, AnimationTrack& out, std::string& error)
{
    if (!j.is_object()) {
        error = ": expected an object";
        return false;
    }
    // Clears keys left from an earlier use of `out`; after a failure it may hold a partly read
    // track.
    out = {};
    if (auto path = j.find("path"); path != j.end()) {
        if (!path->is_string()) {
            error = ".path: expected a string";
            return false;
        }
        out.path = path->get<std::string>();
    }
    auto property = j.find("property");
    auto parsed = property != j.end() && property->is_string()
                      ? ParseAnimatedProperty(property->get_ref<const std::string&>())
                      : std::nullopt;
    if (!parsed) {
        error = ".property: expected one of position, rotation, scale, color, active";
        return false;
    }
    out.property = *parsed;
    auto keys = j.find("keys");
    if (keys == j.end() || !keys->is_array() || keys->empty()) {
        error = ".keys: expected a list of at least one key";
        return false;
    }
    for (size_t i = 0; i < keys->size(); ++i) {
        const nlohmann::json& k = (*keys)[i];
        const std::string where = ".keys[" + std::to_string(i) + "]";
        AnimationKey key;
        // A key that isn't an object takes the end iterator, so it is reported as a bad time.
        auto time = k.is_object() ? k.find("time") : k.end();
        std::string why;
        if (time == k.end() || !ReadFiniteFloat(*time, key.time, why) || key.time < 0.0f) {
            error = where + ".time: expected a number of seconds, 0 or more";
            return false;
        }
        auto value = k.find("value");
        if (value == k.end()) {
            error = where + ".value: missing";
            return false;
        }
        if (!ReadValue(*value, out.property, key.value, error)) {
            // Wraps the message ReadValue left, so a bad second number reads `.keys[0].value: [1]:
            // ` and then the reason.
            error = where + ".value: " + error;
            return false;
        }
        out.keys.push_back(key);
    }
    // Stable, so keys sharing a time stay in the order written, which lets a pair of them between
    // other keys make an instant jump from the first value to the second.
    std::stable_sort(out.keys.begin(), out.keys.end(),
                     [](const AnimationKey& a, const AnimationKey& b) { return a.time < b.time; });
    return true;
}

} // namespace engine
