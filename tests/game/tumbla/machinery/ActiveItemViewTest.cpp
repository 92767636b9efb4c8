/*
 * Tests that items placed switched off stay inert until a tap turns them on, with an elevator and
 * a wheel as samples. The fixture adds a main camera to the actor scene, and a tap takes the input
 * path: a world point is projected to the screen, pushed as a pointer event and handled by running
 * a frame. Each test checks the item while it is off, taps it, then checks what changed.
 */
#include "game/tumbla/machinery/ActiveItemView.h"

#include "engine/core/Hooks.h"
#include "game/tumbla/actors/ActorTestScene.h"

#include "game/tumbla/actors/DotView.h"
#include "game/tumbla/actors/EnemyView.h"
#include "game/tumbla/machinery/ElevatorView.h"
#include "game/tumbla/machinery/WheelView.h"

#include "engine/input/InputSystem.h"
#include "engine/physics3d/Collision.h"
#include "engine/physics3d/MouseEvents3D.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"

using engine::InputEvent;
using engine::Vector3;

namespace {

// Items the player switches on with a tap, seen by the scene's main camera.
class ActiveItemViewTest : public ActorTestScene
{
protected:
    void SetUp() override
    {
        ActorTestScene::SetUp();
        engine::GameObject& eye = engine::GameObject::Create("Main Camera");
        eye.tag = "MainCamera";
        eye.transform().SetPosition({0, 0, -10});
        camera = &eye.AddComponent<engine::Camera>();
        camera->orthographicSize = 7.0f;
        engine::MouseEvents3D::Get();
    }

    // Input events carry screen positions, so the world point goes through the camera. One frame
    // runs per event, which keeps a press and its release in separate frames.
    void Pointer(InputEvent::Kind kind, Vector3 world)
    {
        const Vector3 screen = camera->WorldToScreenPoint(world);
        app.runtime.input().Push({kind, {screen.x, screen.y}});
        app.RunFrames(1);
    }
    // A press at `at`, released at `release`.
    void Tap(Vector3 at, Vector3 release)
    {
        Pointer(InputEvent::Kind::PointerDown, at);
        Pointer(InputEvent::Kind::PointerUp, release);
    }

    engine::Camera* camera = nullptr;
};

} // namespace

// The end-check timer starts only once every item is on; a press that began elsewhere does not
// count, one that began on the item does wherever it is released.
TEST_F(ActiveItemViewTest, TheEndCheckWaitsUntilTheTappedItemIsOn)
{
    ElevatorView& lift = Place<ElevatorView>("Machinery/Elevator", {0, 0, 0}, "Lift");
    lift.isActive = false;
    Place<EnemyView>("Enemy/Enemy", {3, 5, 0}, "Grump");
    app.RunFrames(1);
    ASSERT_EQ(manager->listActiveItem.size(), 1u);
    // The check is asked for while the lift is off, and 8 s later there is still no result. A
    // similar wait after the tap ends in LOSE, so the lift's state is what held the timer.
    manager->OnCheckEnd();
    app.RunSeconds(8.0);
    EXPECT_EQ(manager->StateResult(), RESULT::NONE) << "an item still off holds the timer";

    Tap({3, -5, 0}, {0, 0, 0});
    EXPECT_FALSE(lift.isActive);
    Tap({1.35f, 0.2f, 0}, {3, -5, 0}); // on its arrows, released far away
    EXPECT_TRUE(lift.isActive);
    ASSERT_EQ(Events("item_on").size(), 1u);
    EXPECT_EQ(Events("item_on")[0]["name"], "Lift");
    EXPECT_FALSE(lift.IsMoveNegative());
    app.RunSeconds(1.0);
    // The platform starts at y −1.85 and rises at 2 units a second, so it passes −1.0 after about
    // 0.43 s.
    EXPECT_GT(lift.elevator->position().y, -1.0f) << "switched on, it moves";
    app.RunSeconds(8.0);
    EXPECT_EQ(manager->StateResult(), RESULT::LOSE) << "the timer ran out with the grump left";
}

TEST_F(ActiveItemViewTest, ASwitchedOffWheelHangsStillAndBreaksNothingUntilTapped)
{
    WheelView& wheel = Place<WheelView>("Machinery/Wheel", {0, 2, 0}, "Wheel");
    EnemyView& grump = Place<EnemyView>("Enemy/Enemy", {0, 0, 0}, "Grump");
    Place<EnemyView>("Enemy/Enemy", {3, 5, 0}, "Other");
    app.RunFrames(1);
    ASSERT_TRUE(wheel.rig && wheel.dotView);
    EXPECT_TRUE(wheel.rig->isKinematic());
    EXPECT_FALSE(wheel.dotView->enabled());
    EXPECT_EQ(wheel.mesh->sharedMaterial, wheel.unActiveMar);
    EXPECT_FALSE(wheel.CheckEnd());

    // The wheel hangs 2 units above the grump, so the contact is built by hand and delivered to
    // dotView, the component that reacts to touches.
    engine::Collision touch;
    touch.gameObject = &grump.gameObject();
    touch.transform = &grump.transform();
    engine::Hooks::OnCollisionEnter(*wheel.dotView, touch);
    EXPECT_TRUE(grump.isAlive) << "a switched-off wheel breaks nothing";

    Tap({0, 2, 0}, {0, 2, 0});
    EXPECT_TRUE(wheel.isActive);
    EXPECT_FALSE(wheel.rig->isKinematic());
    EXPECT_EQ(wheel.mesh->sharedMaterial, wheel.normalMar);
    app.RunSeconds(1.0);
    EXPECT_FALSE(grump.isAlive) << "dropped onto the grump below";
}
