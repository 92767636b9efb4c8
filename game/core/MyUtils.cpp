/*
 * Turns numbers into display text and creates, places or clears objects in the scene. The
 * functions keep no state between calls. Both creation helpers pass their vectors through Place,
 * which swaps near-zero ones for defaults.
 */
#include "game/core/MyUtils.h"

#include "engine/content/Instantiate.h"
#include "engine/core/ObjectApi.h"
#include "engine/services/Log.h"

#include <fmt/format.h>

#include <climits>
#include <cmath>
#include <vector>

namespace {
constexpr float kDefaultVectorSqr = 1e-10f;

engine::Vector3 OrDefault(engine::Vector3 value, engine::Vector3 fallback)
{
    // The limit is on the squared length, so it stands for a length of 0.00001. As a result a
    // scale of zero cannot be asked for: it comes out as one.
    return value.sqrMagnitude() < kDefaultVectorSqr ? fallback : value;
}
} // namespace

std::string MyUtils::formatMoney(int money, std::string_view charSeparation)
{
    // Widen before negating: -INT_MIN does not fit an int.
    const long long value = money;
    const std::string digits = std::to_string(value < 0 ? -value : value);
    std::string out = money < 0 ? "-" : "";
    for (size_t i = 0; i < digits.size(); ++i) {
        // A separator goes in when the digits still to come, this one included, make whole groups
        // of three: for 1234567 that is at i = 1 (6 left) and i = 4 (3 left). The i > 0 test keeps
        // 123 from starting with one.
        if (i > 0 && (digits.size() - i) % 3 == 0)
            out += charSeparation;
        out += digits[i];
    }
    return out;
}

engine::Routine MyUtils::DelayCallBackByTime(std::function<void()> callback, float time)
{
    // The callback is a by-value parameter, so the routine holds its own copy across the wait.
    co_await engine::WaitForSeconds{time};
    if (callback)
        callback();
}

std::string MyUtils::ConvertIntergerToCoinString(int value)
{
    if (value < 1000)
        return std::to_string(value);
    return formatMoney(value, ".");
}

std::string MyUtils::ConvertFloatToTimeString(float value)
{
    // Negative infinity is not caught here; it is clamped to INT_MIN below and ends as "00:00"
    // through the t <= 0 test.
    if (std::isnan(value) || value == INFINITY)
        return "00:00";
    // Converting a float outside the int range is undefined; clamp first, add in 64 bits.
    long long truncated = 0;
    // INT_MAX rounds up to 2147483648 as a float, so >= also catches the first value that no
    // longer fits an int.
    if (value >= static_cast<float>(INT_MAX))
        truncated = INT_MAX;
    else if (value <= static_cast<float>(INT_MIN))
        truncated = INT_MIN;
    else
        truncated = static_cast<long long>(value);
    // The added second means 0 shows "00:01" and 59.4 shows "01:00"; "00:00" first appears at -1.
    const long long t = truncated + 1;
    if (t <= 0)
        return "00:00";
    // Minutes are not split into hours: t = 3725 gives 62 minutes and 5 seconds, "62:05".
    const long long minutes = t / 60;
    const long long seconds = (t % 3600) % 60;
    return fmt::format("{}{}:{}{}", t < 600 ? "0" : "", minutes, seconds < 10 ? "0" : "", seconds);
}

std::string MyUtils::formatNumberRound(float number)
{
    if (std::isnan(number))
        return "NaN";
    if (std::isinf(number))
        return number > 0 ? "Infinity" : "-Infinity";
    // nearbyint follows the default rounding mode, round-half-to-even.
    const double rounded = std::nearbyint(static_cast<double>(number) * 100.0) / 100.0;
    // A small negative such as -0.001 rounds to negative zero, which would print as "-0"; the
    // comparison treats both zeros as equal and prints "0".
    return fmt::format("{}", rounded == 0.0 ? 0.0 : rounded);
}

void MyUtils::Place(engine::Transform& transform, engine::Vector3 localScale, engine::Vector3 localPos,
                    engine::Vector3 localEuler)
{
    transform.SetLocalScale(OrDefault(localScale, engine::Vector3::one()));
    transform.SetLocalPosition(OrDefault(localPos, engine::Vector3::zero()));
    transform.SetLocalEulerAngles(OrDefault(localEuler, engine::Vector3::zero()));
}

engine::GameObject* MyUtils::createGO(engine::GameObject* prefab, engine::Transform* parent, engine::Vector3 localScale,
                                      engine::Vector3 localPos, engine::Vector3 localEuler)
{
    if (!prefab) {
        engine::Debug::LogWarning("MyUtils.createGO: no template given; nothing created");
        return nullptr;
    }
    engine::GameObject* created = engine::Instantiate(prefab, parent);
    if (created)
        Place(created->transform(), localScale, localPos, localEuler);
    return created;
}

engine::GameObject& MyUtils::createEmptyGO(std::string name, engine::Transform* parent, engine::Vector3 localScale,
                                           engine::Vector3 localPos, engine::Vector3 localEuler)
{
    engine::GameObject& created = engine::GameObject::Create(std::move(name), parent);
    Place(created.transform(), localScale, localPos, localEuler);
    return created;
}

void MyUtils::cleanAllChilds(engine::Transform* parent)
{
    if (!parent)
        return;
    // The list is copied so that the loop does not depend on the parent's own list while its
    // children are being destroyed.
    const std::vector<engine::Transform*> children = parent->children();
    for (engine::Transform* child : children)
        engine::Destroy(&child->gameObject());
}
