/*
 * Plans a shake as a chain of offsets around a rest value and plays it back. PlanShake makes all
 * the random choices up front, so ShakeTween only has to find the current leg and interpolate
 * along it. Startup must read the rest value before Apply can use it. Apply works from the current
 * position alone, so jumps and backward play follow the same path.
 */
#include "engine/tween/ShakeTween.h"

#include "engine/math/Quaternion.h"
#include "engine/services/Log.h"
#include "engine/services/Random.h"
#include "engine/tween/TweenValue.h"

#include <exception>
#include <utility>

namespace engine::detail {

namespace {

Vector3 FromAngle(float degrees, float magnitude)
{
    const float radians = degrees * Mathf::Deg2Rad;
    return {magnitude * std::cos(radians), magnitude * std::sin(radians), 0.0f};
}

} // namespace

ShakePlan PlanShake(float duration, float strength, int vibrato, float randomness, bool ignoreZAxis, bool fadeOut)
{
    // The product of the two single-precision operands is truncated exactly, without rounding
    // it to single precision first: 10 × 0.7f (6.99999988…) gives 6 legs, not 7.
    int legs = static_cast<int>(static_cast<double>(vibrato) * static_cast<double>(duration));
    // The last leg only returns to rest, so a single leg would never leave it.
    if (legs < 2)
        legs = 2;
    const float decay = strength / static_cast<float>(legs);

    ShakePlan plan;
    plan.durations.resize(static_cast<size_t>(legs));
    float sum = 0.0f;
    for (int i = 0; i < legs; ++i) {
        const float share = static_cast<float>(i + 1) / static_cast<float>(legs);
        // With fadeOut, 4 legs over 2 seconds start as 0.5, 1, 1.5 and 2, which sum to 5; scaling
        // by 0.4 below gives 0.2, 0.4, 0.6 and 0.8.
        const float legDuration = fadeOut ? duration * share : duration / static_cast<float>(legs);
        sum += legDuration;
        plan.durations[static_cast<size_t>(i)] = legDuration;
    }
    const float toTotal = duration / sum;
    for (float& d : plan.durations)
        d *= toTotal;

    plan.offsets.resize(static_cast<size_t>(legs));
    float magnitude = strength;
    float angle = Random::Range(0.0f, 360.0f);
    for (int i = 0; i < legs - 1; ++i) {
        if (i > 0)
            angle = angle - 180.0f + Random::Range(-randomness, randomness);
        Vector3 offset = FromAngle(angle, magnitude);
        // Turning about Y swings part of the X offset into Z and leaves the height and length
        // unchanged.
        if (!ignoreZAxis)
            offset = Quaternion::AngleAxis(Random::Range(-randomness, randomness), Vector3::up()) * offset;
        plan.offsets[static_cast<size_t>(i)] = offset;
        if (fadeOut)
            magnitude -= decay;
    }
    plan.offsets.back() = Vector3::zero();
    return plan;
}

ShakeTween::ShakeTween(std::function<Vector3()> getter, std::function<void(Vector3)> setter, ShakePlan plan)
    : mGetter(std::move(getter)), mSetter(std::move(setter)), mPlan(std::move(plan))
{
    // Summed from the legs themselves so that the total matches what Apply walks through.
    duration = 0.0f;
    for (float d : mPlan.durations)
        duration += d;
    ease = Ease::Linear;
}

bool ShakeTween::Startup()
{
    if (!TargetAlive())
        return false;
    try {
        mRest = mGetter();
    } catch (const std::exception& e) {
        Debug::LogWarningf("Tween {} stopped: reading its start value threw: {}", Describe(), e.what());
        return false;
    }
    // Overrides a SetEase made between construction and startup.
    ease = Ease::Linear;
    startupDone = true;
    return true;
}

bool ShakeTween::Apply(float, int, int, bool useInversePosition, UpdateMode)
{
    if (!TargetAlive())
        return true;
    float elapsed = useInversePosition ? duration - position : position;
    // Needs at least one leg, which PlanShake guarantees. The search stops at the last leg, so
    // time left over from rounding stays there.
    const size_t last = mPlan.durations.size() - 1;
    size_t leg = 0;
    while (leg < last && elapsed > mPlan.durations[leg]) {
        elapsed -= mPlan.durations[leg];
        ++leg;
    }
    // Offsets are relative to rest, not to each other. With legs of 0.2, 0.4, 0.6 and 0.8,
    // position 0.7 is 0.1 into the third leg, between the second and third offsets.
    const Vector3 from = leg == 0 ? mRest : mRest + mPlan.offsets[leg - 1];
    const Vector3 to = mRest + mPlan.offsets[leg];
    const float legDuration = mPlan.durations[leg];
    // A leg without length jumps straight to its end, avoiding a division by zero.
    const float t = legDuration > 0.0f ? EvaluateEase(ease, elapsed, legDuration, overshoot, period) : 1.0f;
    Vector3 value = from + (to - from) * t;
    if (snapping)
        value = Snap(value);
    try {
        mSetter(value);
    } catch (const std::exception& e) {
        Debug::LogWarningf("Tween {} stopped: its target threw: {}", Describe(), e.what());
        // Returning true ends this tween, and the exception goes no further.
        return true;
    }
    return false;
}

} // namespace engine::detail
