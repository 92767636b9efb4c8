/*
 * Checks EvaluateEase against known values: single points on the curves, both ends of a range of
 * curves, and the effect of the last two parameters. The calls pass the curve, the elapsed time,
 * the duration, an overshoot or amplitude, and a period.
 */
#include "engine/tween/Ease.h"

#include <gtest/gtest.h>

using engine::Ease;
using engine::EvaluateEase;

namespace {
// InBack at 0.5 shows its effect: 0.25 × (2.70158 × 0.5 - 1.70158) = -0.0876975.
constexpr float kOvershoot = 1.70158f; // the default every tween starts with
}

TEST(Ease, CurvesAtSamplePoints)
{
    // Related curves can be checked against each other: InBounce at 0.5 is 1 - 0.765625 =
    // 0.234375, and InOutBounce at 0.25 is half of that, 0.1171875.
    const struct
    {
        Ease ease;
        float t;
        float expected;
    } cases[] = {
        {Ease::Linear, 0.25f, 0.25f},
        {Ease::InSine, 0.5f, 0.2928932f},
        {Ease::OutSine, 0.5f, 0.7071068f},
        {Ease::InOutSine, 0.25f, 0.1464466f},
        {Ease::InQuad, 0.5f, 0.25f},
        {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InOutQuad, 0.25f, 0.125f},
        {Ease::InOutQuad, 0.75f, 0.875f},
        {Ease::InCubic, 0.5f, 0.125f},
        {Ease::OutCubic, 0.5f, 0.875f},
        {Ease::InOutCubic, 0.25f, 0.0625f},
        {Ease::InQuart, 0.5f, 0.0625f},
        {Ease::OutQuart, 0.5f, 0.9375f},
        {Ease::InOutQuart, 0.75f, 0.96875f},
        {Ease::InQuint, 0.5f, 0.03125f},
        {Ease::OutQuint, 0.5f, 0.96875f},
        {Ease::InOutQuint, 0.25f, 0.015625f},
        {Ease::InExpo, 0.0f, 0.0f}, // exactly 0, not 2^-10
        {Ease::InExpo, 0.5f, 0.03125f},
        {Ease::OutExpo, 0.5f, 0.96875f},
        {Ease::OutExpo, 1.0f, 1.0f}, // exactly 1
        {Ease::InOutExpo, 0.25f, 0.015625f},
        {Ease::InCirc, 0.5f, 0.1339746f},
        {Ease::OutCirc, 0.5f, 0.8660254f},
        {Ease::InOutCirc, 0.25f, 0.0669873f},
        {Ease::InBack, 0.5f, -0.0876975f}, // pulls back below 0
        {Ease::OutBack, 0.5f, 1.0876975f}, // overshoots 1
        {Ease::InOutBack, 0.25f, -0.0996818f},
        {Ease::InElastic, 0.5f, -0.0528837f},
        {Ease::OutElastic, 0.5f, 0.9783663f},
        {Ease::InOutElastic, 0.25f, 0.0257967f},
        {Ease::InOutElastic, 0.75f, 1.0018578f},
        {Ease::OutBounce, 0.2f, 0.3025f},
        {Ease::OutBounce, 0.5f, 0.765625f},
        {Ease::InBounce, 0.5f, 0.234375f},
        {Ease::InOutBounce, 0.25f, 0.1171875f},
        {Ease::Flash, 0.5f, 0.85079f},
        {Ease::Flash, 0.75f, 0.723815f}, // second blink: back towards the start
        {Ease::InFlash, 0.5f, 0.7238436f},
        {Ease::InFlash, 0.75f, 0.5239082f},
        {Ease::OutFlash, 0.5f, 0.9777364f},
        {Ease::InOutFlash, 0.75f, 0.8474437f},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(EvaluateEase(c.ease, c.t, 1.0f, kOvershoot, 0.0f), c.expected, 2e-6f)
            << "ease " << static_cast<int>(c.ease) << " at " << c.t;
}

TEST(Ease, EveryCurveRunsFromZeroToOneOverAnyDuration)
{
    // The loop walks the enum's numeric values, so a curve declared between these two is covered
    // without a change here, and one declared outside them is not.
    for (int e = static_cast<int>(Ease::Linear); e <= static_cast<int>(Ease::InOutBounce); ++e) {
        EXPECT_NEAR(EvaluateEase(static_cast<Ease>(e), 0.0f, 2.5f, kOvershoot, 0.0f), 0.0f, 1e-6f) << e;
        // Elapsed time equal to the duration must give 1, also for curves that overshoot on the
        // way.
        EXPECT_NEAR(EvaluateEase(static_cast<Ease>(e), 2.5f, 2.5f, kOvershoot, 0.0f), 1.0f, 1e-6f) << e;
    }
}

TEST(Ease, ElasticAmplitudeBelowOneIsRaisedAndFlashPeriodWeightsTheBlinks)
{
    // With the amplitude raised from 0.5 to 1, the swing is at its lowest here: 1 - 2^-3 = 0.875.
    EXPECT_NEAR(EvaluateEase(Ease::OutElastic, 0.3f, 1.0f, 0.5f, 0.0f), 0.875f, 1e-6f);
    // 0.6 × 4 = 2.4 puts this 0.4 into the third swing. Weighted by (4 - 3) / 4 that is 0.1, and a
    // period of 0.5 goes halfway from 0.4 to 0.1.
    EXPECT_NEAR(EvaluateEase(Ease::Flash, 0.6f, 1.0f, 4.0f, 0.5f), 0.25f, 1e-5f);    // decaying swings
    EXPECT_NEAR(EvaluateEase(Ease::InFlash, 0.3f, 1.0f, 4.0f, -1.0f), 0.32f, 1e-5f); // growing swings
}
