/*
 * Turns a target by interpolating Euler angles. Startup reads the start angles and fixes the
 * change for each axis; Apply adds the eased share of that change and writes the result as a
 * quaternion, so it depends on Startup having succeeded. A dead target, or a standard exception
 * from the getter or setter, ends the tween.
 */
#include "engine/tween/RotationTween.h"

#include "engine/services/Log.h"

#include <cmath>
#include <exception>
#include <utility>

namespace engine::detail {

namespace {

// Fast mode: the end angle above 360 is wrapped and the change folded into [-180, 180].
float ShortestChange(float start, float end)
{
    if (end > 360.0f)
        end = std::fmod(end, 360.0f);
    float change = end - start;
    const float magnitude = std::fabs(change);
    // From 350 to 10 the change is -340, which becomes +20; from 10 to 350 it becomes -20.
    if (magnitude > 180.0f)
        change = change > 0.0f ? -(360.0f - magnitude) : 360.0f - magnitude;
    return change;
}

} // namespace

RotationTween::RotationTween(std::function<Quaternion()> getter, std::function<void(Quaternion)> setter,
                             Vector3 endEuler, float seconds, RotateMode mode)
    : endValue(endEuler), rotateMode(mode), mGetter(std::move(getter)), mSetter(std::move(setter))
{
    duration = seconds;
}

bool RotationTween::Startup()
{
    if (!TargetAlive())
        return false;
    try {
        startValue = mGetter().eulerAngles();
    } catch (const std::exception& e) {
        Debug::LogWarningf("Tween {} stopped: reading its start rotation threw: {}", Describe(), e.what());
        return false;
    }
    // Other modes keep the raw difference, so 0 to 720 makes two full turns.
    if (rotateMode == RotateMode::Fast)
        changeValue = {ShortestChange(startValue.x, endValue.x), ShortestChange(startValue.y, endValue.y),
                       ShortestChange(startValue.z, endValue.z)};
    else
        changeValue = endValue - startValue;
    startupDone = true;
    return true;
}

bool RotationTween::Apply(float, int, int, bool useInversePosition, UpdateMode)
{
    if (!TargetAlive())
        return true;
    const float at = useInversePosition ? duration - position : position;
    Vector3 euler = startValue;
    // On completion completedLoops already counts the loop whose change is added below, so one is
    // taken off: three loops of 90 end at 180 + 90 = 270, not 360.
    if (loopType == LoopType::Incremental)
        euler += changeValue * static_cast<float>(isComplete ? completedLoops - 1 : completedLoops);
    euler += changeValue * EasedFraction(*this, at);
    try {
        mSetter(Quaternion::Euler(euler));
    } catch (const std::exception& e) {
        Debug::LogWarningf("Tween {} stopped: its target threw: {}", Describe(), e.what());
        return true;
    }
    return false;
}

} // namespace engine::detail
