#pragma once

#include "engine/math/Quaternion.h"
#include "engine/tween/TweenCore.h"

#include <functional>

namespace engine::detail {

// A rotation tween through Euler angles: start = the current angles (each in [0, 360)),
// change by RotateMode, each update writes Euler(start + change × ease).
class RotationTween final : public TweenCore
{
public:
    RotationTween(std::function<Quaternion()> getter, std::function<void(Quaternion)> setter, Vector3 endEuler,
                  float seconds, RotateMode mode);

    bool Startup() override;
    bool Apply(float prevPosition, int prevCompletedLoops, int newCompletedSteps, bool useInversePosition,
               UpdateMode mode) override;

    Vector3 startValue;
    Vector3 endValue;
    Vector3 changeValue;
    RotateMode rotateMode;

private:
    std::function<Quaternion()> mGetter;
    std::function<void(Quaternion)> mSetter;
};

} // namespace engine::detail
