#pragma once

#include "engine/math/Vector3.h"
#include "engine/tween/TweenCore.h"

#include <functional>
#include <vector>

namespace engine::detail {

// The segments of a shake: offsets from the rest value and how long each leg takes.
struct ShakePlan
{
    std::vector<Vector3> offsets; // the last one is zero: the shake ends at rest
    std::vector<float> durations; // sum to the shake's duration
};

// Plans a shake of `duration` seconds: ⌊vibrato × duration⌋ legs (at least 2), each heading
// roughly opposite the previous one (± randomness degrees), magnitude starting at `strength`
// and shrinking by strength / legs per leg when `fadeOut` (later legs then also last longer).
// `ignoreZAxis` keeps the offsets in the XY plane; otherwise each is turned about Y at random.
ShakePlan PlanShake(float duration, float strength, int vibrato, float randomness, bool ignoreZAxis, bool fadeOut);

// Plays a ShakePlan around the value read at startup, each leg linear (whatever SetEase says).
class ShakeTween final : public TweenCore
{
public:
    ShakeTween(std::function<Vector3()> getter, std::function<void(Vector3)> setter, ShakePlan plan);

    bool Startup() override;
    bool Apply(float prevPosition, int prevCompletedLoops, int newCompletedSteps, bool useInversePosition,
               UpdateMode mode) override;

    bool snapping = false;

private:
    std::function<Vector3()> mGetter;
    std::function<void(Vector3)> mSetter;
    ShakePlan mPlan;
    Vector3 mRest;
};

} // namespace engine::detail
