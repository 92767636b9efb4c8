/*
 * Checks how props wait for the drawing to end and what they do once it has. Each test builds a
 * prop on an inactive object, gives it its level, wakes it, and looks at it before and after
 * FinishDrawing raises the notice. Fields have to be set before the wake, as the props are
 * expected to be in their waiting state within the first frames. The last test loads real
 * templates instead, and there the props must find the level by themselves.
 */
#include "game/hivora/props/PropScene.h"

#include "game/hivora/props/BoxController.h"
#include "game/hivora/props/ForbidController.h"
#include "game/hivora/props/MoveFollowTargetX.h"
#include "game/hivora/props/MoveX.h"
#include "game/hivora/props/MoveY.h"
#include "game/hivora/props/SpikeController.h"

#include "engine/content/Instantiate.h"
#include "engine/content/Resources.h"
#include "engine/physics2d/TargetJoint2D.h"

#include <gtest/gtest.h>

#include <string>

using engine::GameObject;
using engine::RigidbodyType2D;

TEST(HivoraProps, FallingPropsHangUntilTheWallIsFinished)
{
    enum class Prop { Box, Spike, SpikeWithoutLevel, Follower };
    const struct
    {
        Prop prop;
        RigidbodyType2D authored;
        // The type expected two frames after the wake: a box authored as dynamic is held static,
        // while a spike keeps its authored type.
        RigidbodyType2D whileDrawing;
        // The type expected after the notice. Only the spike without a level stays as it was,
        // since nothing links it to the drawing.
        RigidbodyType2D afterDrawing;
    } cases[] = {
        {Prop::Box, RigidbodyType2D::Dynamic, RigidbodyType2D::Static, RigidbodyType2D::Dynamic},
        {Prop::Spike, RigidbodyType2D::Static, RigidbodyType2D::Static, RigidbodyType2D::Dynamic},
        {Prop::Spike, RigidbodyType2D::Kinematic, RigidbodyType2D::Kinematic, RigidbodyType2D::Dynamic},
        {Prop::SpikeWithoutLevel, RigidbodyType2D::Static, RigidbodyType2D::Static, RigidbodyType2D::Static},
        {Prop::Follower, RigidbodyType2D::Static, RigidbodyType2D::Static, RigidbodyType2D::Dynamic},
    };
    for (const auto& c : cases) {
        PropScene props;
        GameObject& object = props.Build("Prop", {0.0f, 2.0f, 0.0f});
        // Gravity scale is 1 here, so a prop whose body turned dynamic too early would really
        // fall.
        auto& body = props.Body(object, c.authored, 1.0f);
        switch (c.prop) {
        case Prop::Box:
            object.AddComponent<BoxController>().lvController = props.level;
            break;
        case Prop::Spike:
            object.AddComponent<SpikeController>().lvController = props.level;
            break;
        case Prop::SpikeWithoutLevel:
            object.AddComponent<SpikeController>();
            break;
        case Prop::Follower:
            object.AddComponent<MoveFollowTargetX>().lvController = props.level;
            break;
        }
        PropScene::Wake(object);
        props.scene.app.RunFrames(2);
        EXPECT_EQ(body.bodyType(), c.whileDrawing) << static_cast<int>(c.prop);
        props.FinishDrawing();
        props.scene.app.RunFrames(2);
        EXPECT_EQ(body.bodyType(), c.afterDrawing) << static_cast<int>(c.prop);
    }
}

// There is no body to release here, so the notice must pass over the spike without a crash and
// leave its object active.
TEST(HivoraProps, ASpikeWithoutABodyIsSkipped)
{
    PropScene props;
    GameObject& object = props.Build("Spike", {});
    object.AddComponent<SpikeController>().lvController = props.level;
    PropScene::Wake(object);
    props.FinishDrawing();
    props.scene.app.RunFrames(2);
    EXPECT_TRUE(object.activeSelf());
}

TEST(HivoraProps, ABarrierStandsWhileDrawingAndIsGoneAfter)
{
    PropScene props;
    GameObject& barrier = props.Build("Forbid", {});
    auto& box = barrier.AddComponent<engine::BoxCollider2D>();
    GameObject& left = GameObject::Create("Left", &barrier.transform());
    GameObject& right = GameObject::Create("Right", &barrier.transform());
    barrier.AddComponent<ForbidController>().lvController = props.level;
    PropScene::Wake(barrier);
    props.scene.app.RunFrames(2);
    EXPECT_TRUE(box.enabled());
    EXPECT_TRUE(left.activeSelf() && right.activeSelf());
    // No frame runs between the notice and the checks, so the barrier has to open inside the
    // callback itself.
    props.FinishDrawing();
    EXPECT_FALSE(box.enabled());
    EXPECT_FALSE(left.activeSelf() || right.activeSelf());
    // Only the collider and the children are switched off; the barrier's own object stays active.
    EXPECT_TRUE(barrier.activeSelf());
}

TEST(HivoraProps, PlatformsSlideThereAndBackAtConstantSpeed)
{
    const struct
    {
        bool alongY;
        bool loop;
        // Seconds after the notice. The way from 1 to 3 takes 1 s, so the speed is 2 units/s: a
        // looping platform is at 2 after 0.5 s, at 3 after 1 s, back at 1 after 2 s and at 2 again
        // after 2.5 s. Without the loop it makes one round trip and rests at 1.
        double at;
        float expected;
    } cases[] = {
        {false, true, 0.5, 2.0f}, {false, true, 1.0, 3.0f},  {false, true, 1.5, 2.0f}, {false, true, 2.0, 1.0f},
        {false, true, 2.5, 2.0f}, {false, false, 2.5, 1.0f}, {true, true, 0.5, 2.0f},  {true, true, 1.5, 2.0f},
        {true, true, 2.5, 2.0f},  {true, false, 2.5, 1.0f},
    };
    for (const auto& c : cases) {
        PropScene props;
        GameObject& platform = props.Build("Platform", {1.0f, 1.0f, 0.0f});
        // Both movers are filled through their common base, so the two axes run through identical
        // settings.
        AxisMover* mover = nullptr;
        if (c.alongY)
            mover = &platform.AddComponent<MoveY>();
        else
            mover = &platform.AddComponent<MoveX>();
        mover->lvController = props.level;
        mover->endValue = 3.0f;
        mover->time = 1.0f;
        mover->loop = c.loop;
        PropScene::Wake(platform);
        props.scene.app.RunSeconds(0.5);
        const engine::Vector3 waiting = platform.transform().position();
        // Half a second has passed, which would have carried a moving platform a full unit, so
        // this proves that it waits for the notice.
        EXPECT_FLOAT_EQ(c.alongY ? waiting.y : waiting.x, 1.0f);
        props.FinishDrawing();
        props.scene.app.RunSeconds(c.at);
        const engine::Vector3 p = platform.transform().position();
        EXPECT_NEAR(c.alongY ? p.y : p.x, c.expected, 0.05f) << c.alongY << " " << c.loop << " t=" << c.at;
        // The other coordinate has to keep its starting value of 1, so a slide never drifts off
        // its axis.
        EXPECT_FLOAT_EQ(c.alongY ? p.x : p.y, 1.0f);
    }
}

TEST(HivoraProps, AFollowerAimsItsJointAtTheMovingTarget)
{
    PropScene props;
    GameObject& target = GameObject::Create("Target");
    GameObject& follower = props.Build("Follower", {});
    props.Body(follower, RigidbodyType2D::Static);
    auto& joint = follower.AddComponent<engine::TargetJoint2D>();
    auto& follow = follower.AddComponent<MoveFollowTargetX>();
    follow.lvController = props.level;
    follow.target = &target.transform();
    PropScene::Wake(follower);
    // The notice is never raised in this test: the joint must track the target while the wall is
    // still being drawn, and one frame is enough to catch up with each jump.
    for (float x : {1.0f, -2.5f}) {
        target.transform().SetPosition({x, 4.0f, 0.0f});
        props.scene.app.RunFrames(1);
        EXPECT_FLOAT_EQ(joint.target().x, x);
        EXPECT_FLOAT_EQ(joint.target().y, 4.0f);
    }
}

TEST(HivoraProps, TemplatesPlacedInALevelFindTheirLevel)
{
    // The content root must be known before the first LoadTemplate call below.
    engine::Resources::SetContentRoot(TUMBLA_CONTENT_DIR);
    PropScene props;
    std::string error;
    // The test sets no lvController here. Being placed under the level's transform is the only
    // link the props get, and the reaction to the notice shows that they used it.
    GameObject* box =
        engine::Instantiate(engine::Resources::LoadTemplate("Hivora/Props/Box", error), &props.level->transform());
    GameObject* barrier =
        engine::Instantiate(engine::Resources::LoadTemplate("Hivora/Props/Forbid", error), &props.level->transform());
    ASSERT_TRUE(box && barrier) << error;
    props.scene.app.RunFrames(2);
    auto* body = box->GetComponent<engine::Rigidbody2D>();
    EXPECT_EQ(body->bodyType(), RigidbodyType2D::Static);
    props.FinishDrawing();
    EXPECT_EQ(body->bodyType(), RigidbodyType2D::Dynamic);
    EXPECT_FALSE(barrier->GetComponent<engine::BoxCollider2D>()->enabled());
    EXPECT_FALSE(barrier->transform().GetChild(0).gameObject().activeSelf());
}
