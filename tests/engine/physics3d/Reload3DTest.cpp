#include "Physics3DFixture.h"

#include "engine/core/ObjectApi.h"
#include "engine/physics3d/PhysicsWorld3D.h"

using namespace engine;

// A level loaded again and again: a step walks one level's bodies, colliders and collision
// objects, not every one that ever was, and the last load plays like the first.
TEST_F(Physics3DTest, ReloadedLevelLeavesNothingForTheStepToWalk)
{
    auto load = [&] {
        log.clear();
        auto& root = GameObject::Create("Level");
        Floor().transform().SetParent(&root.transform());
        for (int i = 0; i < 3; ++i) {
            auto& box = Make("Box", {static_cast<float>(i) * 2.0f, 0.55f, 0.0f});
            box.transform().SetParent(&root.transform());
            box.AddComponent<Rigidbody>();
            box.AddComponent<BoxCollider>();
            auto& sensor = GameObject::Create("Sensor", &box.transform());
            sensor.AddComponent<SphereCollider>().SetIsTrigger(true);
            Listen(box);
        }
        Steps(10);
        return &root;
    };
    PhysicsWorld3D& world = PhysicsWorld3D::Get();
    GameObject* level = load();
    const size_t slots = world.TableSlots();
    const std::vector<std::string> firstLog = log;
    ASSERT_EQ(Count("Box:CollisionEnter:Floor"), 3);
    for (int i = 0; i < 300; ++i) {
        Destroy(level);
        Steps(1);
        level = load();
        ASSERT_EQ(world.TableSlots(), slots) << "after load " << i + 2;
    }
    EXPECT_EQ(log, firstLog);
}
