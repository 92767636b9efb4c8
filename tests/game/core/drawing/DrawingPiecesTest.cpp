/*
 * Tests the small parts of line drawing as plain values, without an app or scene: tag lists, the
 * lifetime countdown, pen steps, the outline and the centre of mass. Time and positions are passed
 * in directly, so the results can be worked out by hand.
 */
#include "game/core/drawing/DrawingLifetime.h"
#include "game/core/drawing/PenMotion.h"
#include "game/core/drawing/StrokeMassCenter.h"
#include "game/core/drawing/StrokeOutline.h"
#include "game/core/drawing/TagList.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using engine::Vector2;

TEST(DrawingPieces, TagListsKeepEmptyEntries)
{
    // Splitting at two commas gives three entries, and empty text still gives one, which is empty.
    const TagList tags("Wall,,pet");
    EXPECT_EQ(tags.tags(), (std::vector<std::string>{"Wall", "", "pet"}));
    EXPECT_TRUE(tags.Contains(""));
    EXPECT_TRUE(tags.Contains("pet"));
    EXPECT_FALSE(tags.Contains("Pet"));
    EXPECT_EQ(TagList("").tags(), (std::vector<std::string>{""}));
}

TEST(DrawingPieces, ALifetimeCountsDownOnlyOnceArmedAndNeverWhenPermanent)
{
    // At 0.1 seconds a frame, 0.25 runs down to 0.15, 0.05 and -0.05, so it is due on frame 3; the
    // arming frame already counts. -1 means not due within ten frames, which also holds for a time
    // of zero.
    const struct
    {
        float time;
        bool permanent;
        bool armedByRelease;
        int framesUntilDue;
    } cases[] = {
        {0.25f, false, true, 3},
        {0.25f, false, false, -1},
        {0.25f, true, true, -1},
        {0.0f, false, true, -1},
    };
    for (const auto& c : cases) {
        DrawingLifetime life{c.time, c.permanent};
        int due = -1;
        for (int frame = 1; frame <= 10 && due < 0; ++frame)
            if (life.Tick(c.armedByRelease && frame == 1, 0.1f))
                due = frame;
        EXPECT_EQ(due, c.framesUntilDue) << c.time << " " << c.permanent << " " << c.armedByRelease;
    }
}

TEST(DrawingPieces, ThePenTargetAdvancesAtMostOneStepAndStaysInThePlayArea)
{
    // The area runs from -1 to 1 on both axes, and a step is at most 0.5.
    PenMotion pen{{-1.0f, -1.0f, 2.0f, 2.0f}, 0.5f};
    const struct
    {
        Vector2 from, finger, expected;
    } cases[] = {
        {{0, 0}, {0.2f, 0}, {0.2f, 0}},    // within a step: the finger itself
        {{0, 0}, {3.0f, 0}, {0.5f, 0}},    // far: one step toward the clamped finger
        {{0.9f, 0}, {3.0f, 0}, {1.0f, 0}}, // the play area's edge
    };
    for (const auto& c : cases) {
        const Vector2 t = pen.StepTarget(c.from, c.finger);
        EXPECT_NEAR(t.x, c.expected.x, 1e-5f);
        EXPECT_NEAR(t.y, c.expected.y, 1e-5f);
    }
    EXPECT_EQ(PenMotion{}.Clamp({50.0f, -50.0f}).x, 50.0f) << "an empty area clamps nothing";
}

TEST(DrawingPieces, TheOutlineClosesAroundTheStrokeAndTheCentreIsLengthWeighted)
{
    StrokeOutline outline{1.0f, 1.0f};
    std::vector<Vector2> out;
    outline.Build({{0, 0}, {2, 0}, {4, 0}}, false, out);
    ASSERT_EQ(out.size(), 4u);
    // The width of 1 puts half on either side: the outline begins at +0.5 and ends at -0.5, back
    // beside its start.
    EXPECT_NEAR(out.front().y, 0.5f, 1e-5f);
    EXPECT_NEAR(out.back().y, -0.5f, 1e-5f);

    StrokeMassCenter centre;
    centre.Sample({{0, 0}, {1, 0}, {1, 3}}, 3, 1);
    // The segment of length 1 gives 2 samples and the one of length 3 gives 4. The mean x is then
    // (0.5 * 2 + 1 * 4) / 6, about 0.83.
    EXPECT_EQ(centre.count, 2 + 4);
    EXPECT_NEAR(centre.Mean().x, (0.5f * 2 + 1.0f * 4) / 6.0f, 1e-5f);
    // With no samples the mean is zero, not a division by zero.
    EXPECT_EQ(StrokeMassCenter{}.Mean().x, 0.0f);
}
