#include "Physics2DFixture.h"

#include "engine/core/ObjectApi.h"
#include "engine/physics2d/PhysicsWorld2D.h"
#include "engine/physics2d/TargetJoint2D.h"

using namespace engine;

// A level loaded again and again: a step walks one level's bodies, colliders and joints, not
// every one that ever was, and the last load plays like the first.
TEST_F(Physics2DTest, ReloadedLevelLeavesNothingForTheStepToWalk)
{
    auto load = [&] {
        log.clear();
        auto& root = GameObject::Create("Level");
        auto& floor = GameObject::Create("Floor", &root.transform());
        floor.AddComponent<BoxCollider2D>().SetSize({20.0f, 1.0f});
        for (int i = 0; i < 3; ++i) {
            auto& ball = GameObject::Create("Ball", &root.transform());
            ball.transform().SetPosition({static_cast<float>(i), 0.75f, 0.0f});
            ball.AddComponent<Rigidbody2D>();
            ball.AddComponent<CircleCollider2D>().SetRadius(0.2f);
            ball.AddComponent<TargetJoint2D>().SetTarget({static_cast<float>(i), 0.0f});
            Listen(ball);
        }
        Steps(10);
        return &root;
    };
    PhysicsWorld2D& world = PhysicsWorld2D::Get();
    GameObject* level = load();
    const size_t slots = world.TableSlots();
    const std::vector<std::string> firstLog = log;
    ASSERT_EQ(Count("Ball:CollisionEnter:Floor"), 3);
    for (int i = 0; i < 300; ++i) {
        Destroy(level);
        Steps(1);
        level = load();
        ASSERT_EQ(world.TableSlots(), slots) << "after load " << i + 2;
    }
    EXPECT_EQ(log, firstLog);
}
