/*
 * Checks how a shake is cut into legs and how tweens move a value through shakes and waypoint
 * paths. The planning tests call PlanShake directly and inspect its parallel lists of offsets and
 * durations, with no app or clock. The playing tests run DOTween::Shake2D and DOPath on a headless
 * app with fixed frames, so a position follows from the elapsed share of the duration.
 */
#include "engine/core/GameObject.h"
#include "engine/services/Random.h"
#include "engine/tween/DOTween.h"
#include "engine/tween/ShakeTween.h"
#include "engine/tween/TransformTweens.h"
#include "support/HeadlessApp.h"

#include <gtest/gtest.h>

#include <numeric>
#include <vector>

using namespace engine;
using engine::detail::PlanShake;

TEST(Shake, LegCountIsVibratoTimesDurationTruncatedAtLeastTwo)
{
    const struct
    {
        float duration;
        int vibrato;
        size_t legs;
    } cases[] = {
        {0.4f, 50, 20},
        {0.7f, 10, 6}, // 10 × 0.7f is 6.99999988…: truncated, not rounded
        {0.1f, 10, 2}, // 1 leg would not come back: at least 2
        {2.0f, 0, 2},
    };
    for (const auto& c : cases) {
        const auto plan = PlanShake(c.duration, 1.0f, c.vibrato, 90.0f, true, true);
        EXPECT_EQ(plan.offsets.size(), c.legs) << c.vibrato << " x " << c.duration;
        EXPECT_EQ(plan.durations.size(), c.legs);
    }
}

TEST(Shake, LegsSumToTheDurationFadeAndEndAtRest)
{
    // Fixes the random directions for this run. The checks below read lengths, z and durations, so
    // they do not depend on which directions come up.
    Random::InitState(7);
    const auto plan = PlanShake(0.4f, 10.0f, 50, 90.0f, true, true);
    ASSERT_EQ(plan.offsets.size(), 20u);
    EXPECT_NEAR(std::accumulate(plan.durations.begin(), plan.durations.end(), 0.0f), 0.4f, 1e-6f);
    // Stops before the last leg, which is the return to zero. Writing i + 1 < size also avoids the
    // unsigned wrap that size - 1 would give on an empty list.
    for (size_t i = 0; i + 1 < plan.offsets.size(); ++i) {
        // Strength 10 spread over 20 legs drops by 0.5 per leg: 10, 9.5, 9 and so on down to 1 for
        // the last leg before rest.
        EXPECT_NEAR(plan.offsets[i].magnitude(), 10.0f - 0.5f * static_cast<float>(i), 1e-4f) << i;
        EXPECT_FLOAT_EQ(plan.offsets[i].z, 0.0f);
        EXPECT_LT(plan.durations[i], plan.durations[i + 1]) << "fading legs grow longer";
    }
    EXPECT_EQ(plan.offsets.back(), Vector3::zero());

    // Without fading, 0.5 s at vibrato 10 makes five equal legs of 0.1 s, and the four before the
    // return keep the full strength of 2.
    const auto steady = PlanShake(0.5f, 2.0f, 10, 90.0f, true, false);
    for (size_t i = 0; i + 1 < steady.offsets.size(); ++i) {
        EXPECT_NEAR(steady.offsets[i].magnitude(), 2.0f, 1e-5f);
        EXPECT_NEAR(steady.durations[i], 0.1f, 1e-6f);
    }
}

TEST(Shake, WithoutRandomnessEachLegHeadsOppositeThePrevious)
{
    const auto plan = PlanShake(1.0f, 1.0f, 6, 0.0f, true, false);
    // The bound is i + 2 because the final offset is zero and is not the opposite of the one
    // before it. With six legs the last pair compared is 3 and 4.
    for (size_t i = 0; i + 2 < plan.offsets.size(); ++i)
        EXPECT_EQ(plan.offsets[i + 1], -plan.offsets[i]) << i;
}

TEST(Shake, PlaysLinearLegsAroundTheStartValueAndReturnsToIt)
{
    testing_support::HeadlessApp app{0.02f};
    Vector2 anchored{100.0f, 50.0f};
    float farthest = 0.0f;
    DOTween::Shake2D([&] { return anchored; }, [&](Vector2 v) { anchored = v; }, 0.4f, 10.0f, 50, 90.0f)
        .SetEase(Ease::OutBack) // ignored: every leg is linear
        .OnUpdate([&] {
            farthest = std::max(farthest, Vector2::Distance(anchored, {100.0f, 50.0f}));
        });
    app.RunFrames(10);
    EXPECT_GT(farthest, 1.0f);
    app.RunFrames(15);
    // A straight line between two points inside the circle of radius 10 stays inside it. OutBack
    // overshoots its end, so applying it to the legs could push the value past this limit.
    EXPECT_LE(farthest, 10.0f + 1e-4f);
    EXPECT_EQ(anchored, Vector2(100.0f, 50.0f));
}

TEST(Path, ConstantSpeedByDistanceThroughStraightSegments)
{
    testing_support::HeadlessApp app{0.25f};
    Transform& hand = GameObject::Create("Hand").transform();
    DOPath(hand, {{1.0f, 0.0f, 0.0f}, {1.0f, 3.0f, 0.0f}}, 1.0f).SetEase(Ease::Linear);
    app.RunFrames(2); // half the time: 2 of the 4 units
    // The path is 1 unit along x and then 3 along y. Two units in, the hand has turned the corner
    // and climbed 1; equal time per segment would have left it at the corner.
    EXPECT_EQ(hand.position(), Vector3(1.0f, 1.0f, 0.0f));
    app.RunFrames(2);
    EXPECT_EQ(hand.position(), Vector3(1.0f, 3.0f, 0.0f));
}

TEST(Path, WaypointChangesReportEveryIndexPassedInOrder)
{
    testing_support::HeadlessApp app{0.05f};
    Transform& hand = GameObject::Create("Hand").transform();
    std::vector<int> reached;
    // Starts away from the first waypoint, so the start becomes index 0: the list is
    // 0:(0,0,0) 1:(1,0,0) 2:(2,0,0) 3:(3,0,0) 4:(4,0,0) 5:(10,0,0), 10 units in 1 s.
    DOPath(hand, {{1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {4, 0, 0}, {10, 0, 0}}, 1.0f)
        .SetEase(Ease::Linear)
        .SetUpdate(true)
        .OnWaypointChange([&](int i) { reached.push_back(i); });
    app.RunFrame(0.05);
    EXPECT_EQ(reached, (std::vector<int>{0}));
    app.RunFrame(0.3); // 0.5 → 3.5 units: three waypoints in one frame
    EXPECT_EQ(reached, (std::vector<int>{0, 1, 2, 3}));
    // Real time, chosen by SetUpdate(true), is not capped per frame, so this one-second frame
    // carries the hand past the end and the last two indices arrive together.
    app.RunFrame(1.0);
    EXPECT_EQ(reached, (std::vector<int>{0, 1, 2, 3, 4, 5}));
}

TEST(Path, AStartOnTheFirstWaypointIsNotAddedAgain)
{
    testing_support::HeadlessApp app{0.3f};
    Transform& hand = GameObject::Create("Hand").transform();
    hand.SetPosition({1.0f, 0.0f, 0.0f});
    std::vector<int> reached;
    DOPath(hand, {{1, 0, 0}, {2, 0, 0}, {3, 0, 0}}, 1.0f).SetEase(Ease::Linear).OnWaypointChange([&](int i) {
        reached.push_back(i);
    });
    app.RunFrames(4);
    // Had the start been put in front of the list again, there would be four points and an index
    // 3.
    EXPECT_EQ(reached, (std::vector<int>{0, 1, 2}));
}
