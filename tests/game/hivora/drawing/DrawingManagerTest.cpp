/*
 * Draws strokes with a simulated finger and checks the wall, the ink and the pen that result.
 * Press, DragTo and Release each push pointer events and run frames, so the drawing manager has
 * reacted by the time they return. Most checks read the stroke while the finger is still down; the
 * last test reads the wall that is reported on release.
 */
#include "game/hivora/HivoraTestScene.h"

#include "engine/physics2d/BoxCollider2D.h"

#include <gtest/gtest.h>

using engine::Vector2;
using engine::Vector3;

// The wall sits in the 0.8-scaled level: its points, its polyline and the ink must all follow
// the finger in world units, not lag it by the level's scale.
TEST(HivoraDrawing, TheLineTheInkAndTheFingerShareOneSpaceInAScaledLevel)
{
    HivoraTestScene scene;
    scene.Press({-1.0f, 0.0f});
    scene.DragTo({1.0f, 0.0f}, 20);
    const Vector2 pen = scene.PenPosition();
    ASSERT_TRUE(scene.drawing->clone);
    auto* line = scene.drawing->clone->GetComponent<engine::LineRenderer>();
    // The line's positions are local, so they go through its transform before they are compared
    // with the pen. Under the level's 0.8 scale, a world x of 1.0 is 1.25 in level space.
    const Vector3 last = line->transform().TransformPoint(line->GetPosition(line->positionCount() - 1));
    EXPECT_NEAR(last.x, pen.x, 0.06f);
    EXPECT_NEAR(last.y, pen.y, 0.06f);
    // The finger travels from -1 to 1, which is 2 world units. Measured in level space it would be
    // 2.5, far outside the tolerance.
    EXPECT_NEAR(scene.drawing->lineLength, 2.0f, 0.1f);
    EXPECT_NEAR(scene.game->GetLineLenght(), scene.drawing->lineLength, 0.1f);
    EXPECT_NEAR(scene.game->InkLeft(), 1.0f - scene.drawing->lineLength / scene.game->mLenghLimit, 1e-4f);
    scene.Release();
}

TEST(HivoraDrawing, InkRunsOutAtTheLimitAndZeroMeansUnlimited)
{
    const struct
    {
        float limit;
        float expectedMax;
    } cases[] = {{1.0f, 1.2f}, {0.0f, 100.0f}};
    // The finger moves 4 units in steps of 0.1. The length is allowed to pass a limit of 1.0 by
    // the last piece drawn, hence the range from 1.0 up to 1.2. The zero-limit case does not read
    // expectedMax and expects the whole 4 units.
    for (const auto& c : cases) {
        HivoraTestScene scene;
        scene.drawing->lenghLimit = c.limit;
        scene.Press({-2.0f, 0.0f});
        scene.DragTo({2.0f, 0.0f}, 40);
        if (c.limit > 0.0f) {
            EXPECT_GE(scene.drawing->lineLength, c.limit);
            EXPECT_LT(scene.drawing->lineLength, c.expectedMax);
        } else {
            EXPECT_NEAR(scene.drawing->lineLength, 4.0f, 0.15f) << "unlimited ink";
        }
        scene.Release();
    }
}

// A finger that jumps across a thin wall in one frame must not pull the solid pen through it.
TEST(HivoraDrawing, ThePenSlidesAlongAThinWallInsteadOfPassingThrough)
{
    HivoraTestScene scene;
    scene.drawing->penStep = 0.1f;
    auto& wall = engine::GameObject::Create("Wall");
    wall.transform().SetPosition({0.0f, 0.0f, 0.0f});
    // The wall covers x from -0.025 to 0.025 and y from -3 to 3, so the finger's path along y = 0
    // cannot miss it.
    wall.AddComponent<engine::BoxCollider2D>().SetSize({0.05f, 6.0f});
    scene.Press({-1.0f, 0.0f});
    // One move takes the finger to the far side, then 30 frames give the pen time to follow. A
    // negative x at the end means it is still on the near side.
    scene.DragTo({1.5f, 0.0f}, 1, 30);
    EXPECT_LT(scene.PenPosition().x, 0.0f);
    scene.Release();
}

TEST(HivoraDrawing, PointsStayInsideThePlayAreaAndAStrokeTakesAtMostMaxPoints)
{
    HivoraTestScene scene;
    // The area ends at x = 2 while the finger goes on to 5. The 3 units inside it take 15 steps of
    // 0.2, more than the 12 points allowed, so both limits are reached in one stroke.
    scene.drawing->playArea = {-2.0f, -2.0f, 4.0f, 4.0f};
    scene.drawing->maxPoints = 12;
    scene.Press({-1.0f, 0.0f});
    scene.DragTo({5.0f, 0.0f}, 30);
    EXPECT_LE(scene.drawing->newVerticies_.size(), 12u);
    EXPECT_LE(scene.PenPosition().x, 2.01f);
    scene.Release();
}

TEST(HivoraDrawing, AReleaseBuildsADynamicWallTaggedAndLayeredAsADrawing)
{
    HivoraTestScene scene;
    engine::Transform* reported = nullptr;
    // The callback is set before the stroke starts, and it must have run by the time Release
    // returns, since Release runs one frame.
    scene.drawing->SetCallbackDrawcomplete([&](engine::Transform* wall) { reported = wall; });
    scene.Press({-1.0f, 0.0f});
    scene.DragTo({1.0f, 0.5f}, 10);
    scene.Release();
    ASSERT_NE(reported, nullptr);
    EXPECT_EQ(reported->gameObject().tag, "drawingobject");
    EXPECT_EQ(reported->parent(), &scene.level->transform());
    EXPECT_EQ(reported->GetComponent<engine::Rigidbody2D>()->bodyType(), engine::RigidbodyType2D::Dynamic);
    EXPECT_FALSE(scene.drawing->newVerticies.empty()) << "the finished stroke's points stay until the next one";
}
