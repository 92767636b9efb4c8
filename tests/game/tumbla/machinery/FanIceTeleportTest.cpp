/*
 * Tests three machines that act on bodies entering or touching them: a fan that pushes one body
 * while it is in the stream, ice that breaks under some tags, and a teleporter that shifts what
 * enters it. Bodies are made by DropBall with a tag, since the tag decides whether fan and ice
 * respond. Most tests run physics for a set time and then read velocities, positions or flags,
 * while one calls the teleporter directly for exact numbers.
 */
#include "game/tumbla/actors/ActorTestScene.h"

#include "game/core/AutoHide.h"
#include "game/tumbla/machinery/FanController.h"
#include "game/tumbla/machinery/IceTrigger.h"
#include "game/tumbla/machinery/Teleport.h"

#include "engine/animation/Animator.h"
#include "engine/core/ObjectApi.h"

using engine::Vector3;

namespace {

class MachineryTest : public ActorTestScene
{
protected:
    // A body tagged "Dot" floating without gravity at `position`.
    engine::Rigidbody& Floating(Vector3 position)
    {
        engine::Rigidbody& body = DropBall("Dot", position);
        // Without gravity, a change in the body's velocity comes from the fan alone.
        body.SetUseGravity(false);
        return body;
    }
};

} // namespace

// The fan pushes once per physics step, scaled to what one push per 60 Hz frame gave: one second
// in a stream of force (10, 0, 0) adds 60 * 10 * 0.02 = 12 units a second to a 1 kg body, at any
// frame rate.
TEST_F(MachineryTest, AFanPushesTheSameOnEveryFrameRate)
{
    for (const float frame : {1.0f / 60.0f, 1.0f / 30.0f, 0.02f}) {
        // The scene is rebuilt by hand for each frame length, because gtest sets it up only once
        // for the whole test.
        TearDown();
        SetUp();
        app.frameSeconds = frame;
        engine::GameObject& fan = engine::GameObject::Create("Fan");
        auto& stream = fan.AddComponent<engine::BoxCollider>();
        // The stream reaches from x −20 to 20. The body starts at −15 and covers about 7 units in
        // 1.1 s, so it stays inside for the whole measurement.
        stream.SetSize({40, 4, 4});
        stream.SetIsTrigger(true);
        auto& blower = fan.AddComponent<Tumbla::FanController>();
        blower.force = {10, 0, 0};
        engine::Rigidbody& body = Floating({-15, 0, 0});
        // Gives the fan time to pick up the body. Speed gained in this time is left out by
        // measuring from `before`.
        app.RunSeconds(0.1);
        ASSERT_TRUE(blower.rigForce) << frame;
        const float before = body.velocity().x;
        app.RunSeconds(1.0);
        EXPECT_NEAR(body.velocity().x - before, 12.0f, 0.5f) << "frame " << frame;
        // Both objects go at once, so the next pass, which builds them in the same places, does
        // not meet them.
        engine::DestroyImmediate(&fan);
        engine::DestroyImmediate(&body.gameObject());
    }
}

TEST_F(MachineryTest, AFanBlowsOneBodyAndLetsItGoWhenItLeaves)
{
    engine::GameObject& fan = engine::GameObject::Create("Fan");
    auto& stream = fan.AddComponent<engine::BoxCollider>();
    stream.SetSize({4, 4, 4});
    stream.SetIsTrigger(true);
    auto& blower = fan.AddComponent<Tumbla::FanController>();
    // At this force the body needs far less than a second to cross the 2 units from the centre to
    // the edge of the stream.
    blower.force = {200, 0, 0};
    engine::Rigidbody& first = Floating({0, 0, 0});
    engine::Rigidbody& second = Floating({0, 1.2f, 0});
    // This ball floats inside the stream too, but its tag must keep it from being picked.
    DropBall("Grump", {0, -1.2f, 0}).SetUseGravity(false);
    app.RunFrames(2);
    ASSERT_TRUE(blower.rigForce);
    // Either "Dot" body may be the one taken, so the test accepts both and does not rely on the
    // order in which they are found.
    engine::Rigidbody* blown = blower.rigForce.Get();
    EXPECT_TRUE(blown == &first || blown == &second);
    app.RunSeconds(1.0);
    EXPECT_FALSE(blower.rigForce) << "blown out of the stream";
}

TEST_F(MachineryTest, IceBreaksUnderTheBodyButNotUnderGrumpsOrIce)
{
    const struct
    {
        const char* tag;
        bool breaks;
    } cases[] = {{"Dot", true}, {"Enemy", false}, {"Ice", false}, {"Wheel", true}};
    for (const auto& c : cases) {
        TearDown();
        SetUp();
        // `c` is a reference into `cases`, so the subtraction gives its index and the ice stands
        // at x 0, 3, 6 and 9. Looping over copies would break this.
        const float x = 3.0f * static_cast<float>(&c - cases); // apart from the earlier cases' leftovers
        Tumbla::IceTrigger& ice = Place<Tumbla::IceTrigger>("Machinery/Ice", {x, 0, 0}, "Ice");
        // Kept before the break, because the pieces then leave the ice and can no longer be
        // reached as its child.
        engine::GameObject* shards = &ice.transform().GetChild(0).gameObject();
        DropBall(c.tag, {x, 1.0f, 0});
        app.RunSeconds(0.3);
        EXPECT_EQ(ice.IsBroken(), c.breaks) << c.tag;
        app.RunSeconds(0.5);
        EXPECT_EQ(ice.gameObject().activeSelf(), !c.breaks) << c.tag;
        if (!c.breaks)
            continue;
        EXPECT_EQ(shards->transform().parent(), nullptr);
        EXPECT_TRUE(shards->activeSelf());
        for (const auto& shard : ice.ice) {
            EXPECT_FALSE(shard->isKinematic());
            EXPECT_TRUE(shard->useGravity());
        }
        // The ball dropped 5.8 s ago and broke the ice within the first 0.3 s, so the 5 s have
        // passed.
        app.RunSeconds(5.0);
        EXPECT_FALSE(shards->activeSelf()) << "the shards vanish 5 s after the break";
    }
}

TEST_F(MachineryTest, IceWithoutItsPiecesStillBreaks)
{
    Tumbla::IceTrigger& ice = Place<Tumbla::IceTrigger>("Machinery/Ice", {0, 0, 0}, "Ice");
    // With the pieces, the animator and the hide timer all gone, a hit must still mark the ice
    // broken and switch it off.
    engine::DestroyImmediate(&ice.transform().GetChild(0).gameObject());
    ice.anim = nullptr;
    ice.autoHide = nullptr;
    DropBall("Dot", {0, 1.0f, 0});
    app.RunSeconds(1.0);
    EXPECT_TRUE(ice.IsBroken());
    EXPECT_FALSE(ice.gameObject().activeSelf());
}

// What enters is moved by the offset from the teleporter to its exit, keeps its offset from the
// teleporter, and stays under its own parent.
TEST_F(MachineryTest, ATeleportedObjectKeepsItsOffsetAndItsParent)
{
    Teleport& teleport = Place<Teleport>("Machinery/Teleport", {1, 1, 0}, "Teleport");
    teleport.endPos->transform().SetPosition({-2, 5, 0});
    engine::GameObject& holder = engine::GameObject::Create("Holder");
    // The parent is away from the origin, so mixing up local and world positions would show in the
    // result.
    holder.transform().SetPosition({3, 0, 0});
    engine::GameObject& thing = engine::GameObject::Create("Thing", &holder.transform());
    thing.transform().SetPosition({1.2f, 0.9f, 0});

    // The exit lies at (−2, 5) and the teleporter at (1, 1), an offset of (−3, 4). The thing at
    // (1.2, 0.9) therefore lands at (−1.8, 4.9), still 0.2 right of and 0.1 below the exit.
    teleport.Carry(thing.transform());
    EXPECT_EQ(thing.transform().parent(), &holder.transform());
    const Vector3 at = thing.transform().position();
    EXPECT_NEAR(at.x, -1.8f, 1e-4f);
    EXPECT_NEAR(at.y, 4.9f, 1e-4f);
    ASSERT_EQ(Events("teleport").size(), 1u);
    EXPECT_NEAR(Events("teleport")[0]["dx"].get<double>(), -3.0, 1e-4);
    EXPECT_NEAR(Events("teleport")[0]["dy"].get<double>(), 4.0, 1e-4);
}

TEST_F(MachineryTest, ABodyFallingIntoATeleporterComesOutOnceAtItsExit)
{
    Teleport& teleport = Place<Teleport>("Machinery/Teleport", {0, 0, 0}, "Teleport");
    teleport.endPos->transform().SetPosition({4, 0, 0});
    // The ball falls through the entrance at x 0 and must reappear at x 4. A single event shows
    // that arriving does not send it on again.
    engine::Rigidbody& body = DropBall("Dot", {0, 1.0f, 0});
    app.RunSeconds(1.0);
    EXPECT_EQ(Events("teleport").size(), 1u);
    EXPECT_NEAR(body.transform().position().x, 4.0f, 0.05f);
    EXPECT_LT(body.transform().position().y, -1.0f) << "it goes on falling";
}
