/*
 * Checks that a finished drawing is removed once its life time has passed since the release,
 * unless it is permanent or has no life time. Each case builds its own rig, draws one stroke and
 * looks at the drawing before and after letting go.
 */
#include "drawing/DrawingTestRig.h"

#include "game/tumbla/drawing/DestroyPath.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

struct LifeCase
{
    float lifeTime;
    bool isPermanent;
    bool removedAfterTwoSeconds;
};

} // namespace

TEST(DestroyPath, RemovesTheNewestDrawingLifeTimeAfterItsRelease)
{
    const LifeCase cases[] = {
        {1.0f, false, true},
        {1.0f, true, false},  // permanent drawings stay
        {0.0f, false, false}, // no life time: never expires
        {3.0f, false, false},
    };
    for (const LifeCase& c : cases) {
        DrawingTestRig rig;
        // Added to the template, so that the drawing cloned from it carries the component.
        rig.pathTemplate->AddComponent<Tumbla::DestroyPath>();
        rig.drawing->hasEventEnd = true;
        rig.drawing->lifeTime = c.lifeTime;
        rig.drawing->isPermanent = c.isPermanent;
        rig.Press({0.0f, 0.0f});
        rig.DragTo({1.0f, 0.0f}, 5);
        Ref<GameObject> drawing = rig.drawing->clone;
        // Longer than the shortest life time of 1 s, so a countdown begun at the press would
        // already have removed the drawing.
        rig.app.RunSeconds(1.5);
        EXPECT_TRUE(drawing) << c.lifeTime; // not armed before its release
        rig.Release();
        rig.app.RunSeconds(2.0);
        EXPECT_EQ(!drawing, c.removedAfterTwoSeconds) << c.lifeTime << " " << c.isPermanent;
    }
}
