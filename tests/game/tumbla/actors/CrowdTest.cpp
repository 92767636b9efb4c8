#include "game/tumbla/actors/BreakPieces.h"
#include "game/tumbla/actors/EnemyView.h"

#include "game/tumbla/actors/ActorTestScene.h"

#include "engine/physics3d/PhysicsWorld3D.h"

#include <algorithm>

// 200 grumps stacked on one spot, all broken by one falling dot body, played for 4 s: the
// pieces in flight and the touching pairs per step stay bounded, and every grump still breaks.
// (Unbounded, this took 24 s and 2.5 GB.)
TEST_F(ActorTestScene, CrowdBreakingTogetherStaysBounded)
{
    Floor(-0.5f);
    for (int i = 0; i < 200; ++i)
        Place<EnemyView>("Enemy/Enemy", {0, 0, 0}, "E" + std::to_string(i)).isDestroyWhenCollisionDotView = true;
    DropBall("Dot", {0, 1.2f, 0});
    app.RunFrames(1);
    ASSERT_EQ(manager->listEnemy.size(), 200u);
    int mostPieces = 0;
    size_t mostPairs = 0;
    for (int frame = 0; frame < 200; ++frame) {
        app.RunFrames(1);
        mostPieces = std::max(mostPieces, BreakPieces::FlyingPieces());
        mostPairs = std::max(mostPairs, engine::PhysicsWorld3D::Get().TouchingPairs());
    }
    EXPECT_EQ(Events("enemy_break").size(), 200u);
    EXPECT_TRUE(manager->listEnemy.empty());
    EXPECT_EQ(mostPieces, BreakPieces::MAX_FLYING_PIECES) << "the first ten throw their pieces";
    EXPECT_LE(mostPairs, 2000u) << "without the bound, some 360,000";

    // Once hidden (5 s after the break), the pieces leave room for the next break.
    app.RunFrames(100);
    EXPECT_EQ(BreakPieces::FlyingPieces(), 0);
    EnemyView& late = Place<EnemyView>("Enemy/Enemy", {3, 0, 0}, "Late");
    app.RunFrames(1);
    late.OnHit(0.0f, "Dot");
    EXPECT_EQ(BreakPieces::FlyingPieces(), 6);
    EXPECT_TRUE(late.breakContainer->activeSelf());
}
