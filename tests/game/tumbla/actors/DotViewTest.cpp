/*
 * Checks how the ball's body reacts to enemies, elevators, floors, ceilings and gears, and how a
 * CheckEnd volume decides the level. Most tests skip the physics and pass a hand-made contact or
 * trigger to the engine's hooks, which makes the order and timing of touches exact. The last test
 * lets a drawn body really fall. The fixture creates the manager and the tagged body before each
 * test and runs a frame so that they have started.
 */
#include "flow/GameFlowScene.h"

#include "game/tumbla/actors/DotView.h"
#include "game/tumbla/actors/EnemyView.h"
#include "game/tumbla/flow/CheckEnd.h"
#include "game/tumbla/machinery/ElevatorView.h"

#include "engine/core/Hooks.h"
#include "engine/physics3d/BoxCollider.h"
#include "engine/physics3d/Collision.h"
#include "engine/physics3d/HingeJoint.h"
#include "engine/physics3d/Rigidbody.h"

using namespace engine;

namespace {

// What the physics world tells the body when it touches `other`.
Collision Touch(GameObject& other)
{
    // Only the object and its transform are filled in, so a handler tested through this helper can
    // rely on nothing else in the collision.
    Collision c;
    c.gameObject = &other;
    c.transform = &other.transform();
    return c;
}

GameObject& Tagged(const std::string& name, const std::string& tag, Transform* parent = nullptr)
{
    GameObject& object = GameObject::Create(name, parent);
    object.tag = tag;
    return object;
}

} // namespace

class DotViewTest : public GameFlowScene
{
protected:
    void SetUp() override
    {
        GameFlowScene::SetUp();
        MakeManager();
        GameObject& body = Tagged("Dot", "Dot");
        body.AddComponent<Rigidbody>();
        dot = &body.AddComponent<DotView>();
        app.RunFrames(1);
    }

    // An elevator whose platform (child "Platform", tagged "Elevator") the body can touch.
    ElevatorView& Elevator(bool descending, GameObject*& platform)
    {
        ElevatorView& elevator = Spawn<ElevatorView>("Elevator");
        // Must be set before the frame below, which gives the elevator its first direction: a
        // descending one then has isMoveNegative true.
        elevator.isNegative = descending;
        // The tag sits on the child and the ElevatorView on its parent, so the body has to look up
        // the hierarchy from what it touched.
        platform = &Tagged("Platform", "Elevator", &elevator.transform());
        app.RunFrames(1); // starts it moving its first way
        return elevator;
    }

    // Points at a component that belongs to the scene object; it is valid once SetUp has run.
    DotView* dot = nullptr;
};

TEST_F(DotViewTest, AnEnemyBreaksOnTheFirstContactOnly)
{
    auto& enemy = Spawn<EnemyView>("Enemy");
    enemy.gameObject().tag = "Enemy";
    Spawn<EnemyView>("Other enemy"); // keeps the level from being won
    app.RunFrames(1);
    Hooks::OnCollisionEnter(*dot, Touch(enemy.gameObject()));
    EXPECT_FALSE(enemy.isAlive);
    enemy.isAlive = true; // were it hit again, it would break again
    Hooks::OnCollisionEnter(*dot, Touch(enemy.gameObject()));
    EXPECT_TRUE(enemy.isAlive);
    const auto breaks = Events("enemy_break");
    ASSERT_EQ(breaks.size(), 1u);
    EXPECT_EQ(breaks[0]["by"], "Dot");
}

TEST_F(DotViewTest, OnAFloorADescendingElevatorReversesAndAnAscendingOneIsLeftAlone)
{
    GameObject* down = nullptr;
    GameObject* up = nullptr;
    ElevatorView& descending = Elevator(true, down);
    ElevatorView& ascending = Elevator(false, up);
    GameObject& floor = Tagged("Floor", "Floor");

    Hooks::OnCollisionEnter(*dot, Touch(*down)); // not on a floor yet
    EXPECT_TRUE(descending.isMoveNegative);
    Hooks::OnCollisionEnter(*dot, Touch(floor));
    // The body is on a floor now, so only the elevator's upward direction can explain why it isn't
    // reversed.
    Hooks::OnCollisionEnter(*dot, Touch(*up));
    EXPECT_FALSE(ascending.isMoveNegative);
    app.RunSeconds(0.25); // the floor test re-arms after 0.2 s
    Hooks::OnCollisionEnter(*dot, Touch(*down));
    EXPECT_FALSE(descending.isMoveNegative);
    // Three elevator contacts were sent, two of them with the same platform, yet each elevator is
    // listed once.
    EXPECT_EQ(dot->listElevatorView.size(), 2u);

    Hooks::OnCollisionExit(*dot, Touch(floor));
    EXPECT_TRUE(dot->listFloor.empty());
}

TEST_F(DotViewTest, ACeilingReversesEveryElevatorTouchedAtMostOncePerRearm)
{
    GameObject* a = nullptr;
    GameObject* b = nullptr;
    ElevatorView& first = Elevator(false, a);
    ElevatorView& second = Elevator(true, b);
    Hooks::OnCollisionEnter(*dot, Touch(*a));
    Hooks::OnCollisionEnter(*dot, Touch(*b));
    GameObject& ceiling = Tagged("Ceiling", "Ceiling");
    // One ceiling contact flips both: first goes from false to true and second from true to false.
    // If the repeat below counted too, both would be back where they began.
    Hooks::OnCollisionEnter(*dot, Touch(ceiling));
    Hooks::OnCollisionEnter(*dot, Touch(ceiling)); // within 0.2 s: ignored
    EXPECT_TRUE(first.isMoveNegative);
    EXPECT_FALSE(second.isMoveNegative);
    app.RunSeconds(0.25);
    // After the wait the same ceiling works again and turns first from true back to false.
    Hooks::OnCollisionEnter(*dot, Touch(ceiling));
    EXPECT_FALSE(first.isMoveNegative);
}

TEST_F(DotViewTest, OnlyTheFirstGearTakesTheBody)
{
    GameObject& gearA = Tagged("Gear A", "Gear");
    auto& triggerA = gearA.AddComponent<BoxCollider>();
    triggerA.SetIsTrigger(true);
    auto& hinge = gearA.AddComponent<HingeJoint>();
    GameObject& gearB = Tagged("Gear B", "Gear");
    auto& triggerB = gearB.AddComponent<BoxCollider>();
    triggerB.SetIsTrigger(true);

    Hooks::OnTriggerEnter(*dot, triggerA);
    // The body already hangs on gear A, so this second trigger must not replace the gear or the
    // hinge's connection.
    Hooks::OnTriggerEnter(*dot, triggerB);
    EXPECT_TRUE(dot->isSetGear);
    EXPECT_EQ(dot->GetGear(), &gearA.transform());
    EXPECT_EQ(hinge.connectedBody(), dot->GetComponent<Rigidbody>());
}

TEST_F(DotViewTest, ACheckEndVolumeDecidesTheLevelWhenTheBodyEntersIt)
{
    // With an enemy still standing, the body's entry into the volume is a loss.
    Spawn<EnemyView>("Enemy");
    GameObject& volume = GameObject::Create("End");
    auto& trigger = volume.AddComponent<BoxCollider>();
    trigger.SetIsTrigger(true);
    auto& end = volume.AddComponent<CheckEnd>();
    GameObject& stray = Tagged("Stray", "Untagged");
    auto& strayCollider = stray.AddComponent<BoxCollider>();
    app.RunFrames(1);
    // The stray lacks the Dot tag, so its entry must leave the result open.
    Hooks::OnTriggerEnter(end, strayCollider);
    EXPECT_EQ(manager->stateResult, RESULT::NONE);
    // This collider exists only to be handed to the hook; no real overlap with the volume is
    // needed.
    auto& bodyCollider = dot->gameObject().AddComponent<BoxCollider>();
    Hooks::OnTriggerEnter(end, bodyCollider);
    EXPECT_EQ(manager->stateResult, RESULT::LOSE);
}

TEST_F(DotViewTest, ABodyOfManyDotsFallingIntoACheckEndVolumeDecidesTheLevelOnce)
{
    Spawn<EnemyView>("Enemy");
    GameObject& volume = GameObject::Create("End");
    volume.transform().SetPosition({0.0f, -2.0f, 0.0f});
    // Centred at y -2 and 1 high, the box has its top at -1.5. Its width covers x from -3 to 3, so
    // a stroke drawn from -1 to 1 falls into it whole.
    volume.AddComponent<BoxCollider>().SetSize({6.0f, 1.0f, 4.0f});
    volume.GetComponent<BoxCollider>()->SetIsTrigger(true);
    volume.AddComponent<CheckEnd>();
    app.RunFrames(1);
    LogCapture log;
    DrawAndRelease({-1.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f});
    // Several colliders must enter the volume for this test to mean anything; a body with one dot
    // could not decide the level twice.
    ASSERT_GE(manager->startCircle->childCount(), 5);
    for (Transform* child : manager->startCircle->children())
        child->gameObject().tag = "Dot"; // as the game's pooled dots are: each collider counts
    app.RunSeconds(1.0);
    EXPECT_EQ(manager->stateResult, RESULT::LOSE);
    // The result would read LOSE even after repeated decisions, so the log count is what proves
    // there was just one.
    EXPECT_EQ(log.Count("on lose"), 1);
}
