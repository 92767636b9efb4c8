/*
 * Moves a point along a polyline. Startup measures the segments once; each Apply then turns eased
 * time into a share of the length, writes the point found there and reports the waypoints crossed
 * since the last update. Startup has to succeed first, because PointAt and WaypointIndexAt read
 * the tables it fills. waypointIndex carries the last reported index between updates.
 */
#include "engine/tween/PathTween.h"

#include "engine/services/Log.h"

#include <exception>
#include <utility>

namespace engine::detail {

PathTween::PathTween(std::function<Vector3()> getter, std::function<void(Vector3)> setter,
                     std::vector<Vector3> waypoints, float seconds)
    : mGetter(std::move(getter)), mSetter(std::move(setter)), mWaypoints(std::move(waypoints))
{
    duration = seconds;
}

bool PathTween::Startup()
{
    if (!TargetAlive())
        return false;
    if (mWaypoints.empty()) {
        Debug::LogWarningf("Path tween {} has no waypoints; it is killed", Describe());
        return false;
    }
    try {
        const Vector3 current = mGetter();
        // Skipping an equal first waypoint avoids a leading segment of zero length and an extra
        // index.
        if (current != mWaypoints.front())
            mWaypoints.insert(mWaypoints.begin(), current);
    } catch (const std::exception& e) {
        Debug::LogWarningf("Tween {} stopped: reading its start position threw: {}", Describe(), e.what());
        return false;
    }
    const size_t count = mWaypoints.size();
    mSegmentLengths.assign(count, 0.0f);
    mFractions.assign(count, 0.0f);
    mLength = 0.0f;
    for (size_t i = 1; i < count; ++i) {
        mSegmentLengths[i] = Vector3::Distance(mWaypoints[i - 1], mWaypoints[i]);
        mLength += mSegmentLengths[i];
    }
    float covered = 0.0f;
    for (size_t i = 1; i < count; ++i) {
        covered += mSegmentLengths[i];
        // Segments of length 3 and 1 give shares 0, 0.75 and 1. If all points coincide the length
        // is 0, and using 1 avoids dividing by it.
        mFractions[i] = mLength > 0.0f ? covered / mLength : 1.0f;
    }
    startupDone = true;
    return true;
}

Vector3 PathTween::PointAt(float fraction) const
{
    if (fraction <= 0.0f || mWaypoints.size() < 2)
        return mWaypoints.front();
    // Stays at the last waypoint when no share reaches the fraction, as with an ease that
    // overshoots 1; the length check below then returns that waypoint, so the point never leaves
    // the path.
    size_t end = mWaypoints.size() - 1;
    for (size_t i = 1; i < mWaypoints.size(); ++i) {
        if (mFractions[i] >= fraction) {
            end = i;
            break;
        }
    }
    const float along = mLength * (fraction - mFractions[end - 1]);
    const Vector3 segment = mWaypoints[end] - mWaypoints[end - 1];
    const float segmentLength = segment.magnitude();
    if (segmentLength <= along || segmentLength <= 0.0f)
        return mWaypoints[end];
    return mWaypoints[end - 1] + segment * (along / segmentLength);
}

int PathTween::WaypointIndexAt(float fraction, bool movingForward) const
{
    const int count = static_cast<int>(mWaypoints.size());
    if (fraction >= 1.0f)
        return count - 1;
    if (fraction <= 0.0f)
        return 0;
    const float target = mLength * fraction;
    float covered = 0.0f;
    for (int i = 0; i < count; ++i) {
        covered += mSegmentLengths[static_cast<size_t>(i)];
        // With segments 3 and 1 and fraction 0.5 the target is 2, inside the first segment:
        // forward gives 0, backward gives 1. Exactly on a waypoint, both directions give its
        // index.
        if (i == count - 1 || covered > target)
            return movingForward ? i - 1 : i;
        if (covered == target)
            return i;
    }
    return 0;
}

bool PathTween::Apply(float, int, int, bool useInversePosition, UpdateMode)
{
    if (!TargetAlive())
        return true;
    const float at = useInversePosition ? duration - position : position;
    const float fraction = EasedFraction(*this, at);
    try {
        mSetter(PointAt(fraction));
    } catch (const std::exception& e) {
        Debug::LogWarningf("Tween {} stopped: its target threw: {}", Describe(), e.what());
        return true;
    }
    const int index = WaypointIndexAt(fraction, !useInversePosition);
    if (index == waypointIndex)
        return false;
    const int previous = waypointIndex;
    // Stored before the callbacks run, so they see the new index.
    waypointIndex = index;
    // Going from 1 to 3 reports 2, 3; going back reports 2, 1. active is tested on each step
    // because a callback may kill the tween, and the return value then passes that on.
    if (index < previous) {
        for (int i = previous - 1; i >= index && active; --i)
            InvokeWaypoint(i);
    } else {
        for (int i = previous + 1; i <= index && active; ++i)
            InvokeWaypoint(i);
    }
    return !active;
}

} // namespace engine::detail
