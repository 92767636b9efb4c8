#pragma once

#include "engine/math/Vector3.h"
#include "engine/tween/TweenCore.h"

#include <functional>
#include <vector>

namespace engine::detail {

// Moves a point along straight segments through waypoints at constant speed by distance (the
// ease maps time to the fraction of the path's length). At startup the current value becomes
// waypoint 0 unless it already is the first waypoint. OnWaypointChange(i) reports indices into
// that final list: 0 at the first update, then every waypoint passed, in order, several in one
// update if a long frame skips them, and the last index at the end.
class PathTween final : public TweenCore
{
public:
    PathTween(std::function<Vector3()> getter, std::function<void(Vector3)> setter, std::vector<Vector3> waypoints,
              float seconds);

    bool Startup() override;
    bool Apply(float prevPosition, int prevCompletedLoops, int newCompletedSteps, bool useInversePosition,
               UpdateMode mode) override;

    Vector3 PointAt(float fraction) const;
    // The last waypoint at or behind `fraction` of the length (moving forward), or the next
    // one ahead (moving backward).
    int WaypointIndexAt(float fraction, bool movingForward) const;

private:
    std::function<Vector3()> mGetter;
    std::function<void(Vector3)> mSetter;
    std::vector<Vector3> mWaypoints;
    std::vector<float> mSegmentLengths; // [0] is 0; [i] is the length from waypoint i-1 to i
    std::vector<float> mFractions;      // cumulative length share at each waypoint
    float mLength = 0.0f;
};

} // namespace engine::detail
