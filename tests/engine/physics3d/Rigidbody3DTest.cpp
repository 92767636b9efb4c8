/*
 * Runs rigid bodies and colliders through the fixture's simulated steps and compares where they
 * end up with values worked out by hand. The tests build a small scene, step it, then read
 * transforms, velocities, sleep state, ray hits or recorded collisions. They cover sleeping,
 * constraints, forces, kinematic motion, centre of mass, friction and changes to colliders while
 * the simulation runs. Changes to a scene are mostly followed by a step before their effect is
 * read, and the expected distances rest on a step of 0.02 seconds.
 */
#include "Physics3DFixture.h"

#include "engine/core/ObjectApi.h"

#include <cmath>

using namespace engine;

TEST_F(Physics3DTest, RestingBodySleepsWithExactlyZeroVelocity)
{
    Floor();
    auto& box = Make("Box", {0.0f, 1.0f, 0.0f});
    auto& rb = box.AddComponent<Rigidbody>();
    box.AddComponent<BoxCollider>();
    Steps(150);
    EXPECT_TRUE(rb.IsSleeping());
    // Compared with exact zero, not a tolerance: a sleeping body must not keep a small leftover
    // velocity.
    EXPECT_EQ(rb.velocity().sqrMagnitude(), 0.0f);
    EXPECT_EQ(rb.angularVelocity().sqrMagnitude(), 0.0f);
    EXPECT_NEAR(box.transform().position().y, 0.5f, 0.05f);
    // The push must wake the body at once, before a step runs. One step at speed 5 then lifts it
    // by about 5 * 0.02 = 0.1, from 0.5 to nearly 0.6, which clears the 0.55 limit below even
    // after gravity.
    rb.AddForce({0.0f, 5.0f, 0.0f}, ForceMode::VelocityChange);
    EXPECT_FALSE(rb.IsSleeping());
    Steps(1);
    EXPECT_GT(box.transform().position().y, 0.55f);
}

TEST_F(Physics3DTest, PlanarConstraintsKeepABodyInTheXYPlane)
{
    // A ramp tilted about a skew axis would push a free body out of the plane.
    auto& ramp = Make("Ramp", {0.0f, -1.0f, 0.0f});
    ramp.transform().SetEulerAngles({15.0f, 20.0f, -25.0f});
    ramp.AddComponent<BoxCollider>().SetSize({10.0f, 0.5f, 10.0f});
    auto& body = Make("Stroke", {0.0f, 1.0f, 0.0f});
    auto& rb = body.AddComponent<Rigidbody>();
    rb.SetConstraints(56);
    body.AddComponent<CapsuleCollider>().SetDirection(0);
    // The starting motion already breaks the plane, with speed along z and spin about x and y. The
    // constraints must cancel it as well as resist the ramp's push.
    rb.SetVelocity({1.0f, 0.0f, 3.0f});
    rb.SetAngularVelocity({2.0f, 2.0f, 1.0f});
    for (int i = 0; i < 100; ++i) {
        Steps(1);
        const Vector3 p = body.transform().position();
        const Quaternion q = body.transform().rotation();
        // Position is checked for exact equality on each step, so drift that later corrected
        // itself would still fail. Rotation may only be about z, which leaves x and y of the
        // quaternion at zero.
        ASSERT_EQ(p.z, 0.0f) << i;
        ASSERT_NEAR(q.x, 0.0f, 1e-6f) << i;
        ASSERT_NEAR(q.y, 0.0f, 1e-6f) << i;
    }
    EXPECT_EQ(rb.velocity().z, 0.0f);
}

TEST_F(Physics3DTest, ForceModesChangeVelocityAsDocumented)
{
    // Without gravity the applied force is the only thing that changes velocity. The table then
    // gives 0.1 for Force, 0.2 for Acceleration, 5 for Impulse and 10 for VelocityChange: mass
    // divides the first and third, step time scales the first two.
    Physics::SetGravity(Vector3::zero());
    const struct
    {
        ForceMode mode;
        float expected; // velocity after one step, mass 2, input 10
    } cases[] = {
        {ForceMode::Force, 10.0f * 0.02f / 2.0f},
        {ForceMode::Acceleration, 10.0f * 0.02f},
        {ForceMode::Impulse, 10.0f / 2.0f},
        {ForceMode::VelocityChange, 10.0f},
    };
    float x = 0.0f;
    for (const auto& c : cases) {
        auto& go = Make("Body", {x, 0.0f, 0.0f});
        auto& rb = go.AddComponent<Rigidbody>();
        rb.SetMass(2.0f);
        rb.SetAngularDrag(0.0f);
        go.AddComponent<SphereCollider>();
        Steps(1);
        rb.AddForce({10.0f, 0.0f, 0.0f}, c.mode);
        Steps(1);
        EXPECT_NEAR(rb.velocity().x, c.expected, 1e-4f) << static_cast<int>(c.mode);
        Steps(1); // forces last one step only
        EXPECT_NEAR(rb.velocity().x, c.expected, 1e-4f) << static_cast<int>(c.mode);
        // Earlier bodies stay in the scene and keep drifting, so each new one starts five units
        // further along, out of their reach.
        x += 5.0f;
    }
}

TEST_F(Physics3DTest, KinematicBodyMovedByItsTransformPushesDynamicOnes)
{
    Physics::SetGravity(Vector3::zero());
    auto& pusher = Make("Pusher", {0.0f, 0.0f, 0.0f});
    pusher.AddComponent<Rigidbody>().SetIsKinematic(true);
    pusher.AddComponent<BoxCollider>().SetSize({0.5f, 2.0f, 2.0f});
    auto& ball = Make("Ball", {1.0f, 0.0f, 0.0f});
    ball.AddComponent<Rigidbody>();
    ball.AddComponent<SphereCollider>().SetRadius(0.25f);
    for (int i = 0; i < 25; ++i) {
        // The transform is moved in small slices before each step, with no velocity set by hand,
        // so the push has to come from the transform's own movement.
        pusher.transform().Translate({0.04f, 0.0f, 0.0f});
        Steps(1);
    }
    EXPECT_NEAR(pusher.transform().position().x, 1.0f, 1e-4f);
    // After 25 moves of 0.04 the pusher is at 1.0 and its front face, 0.25 ahead, at 1.25. A ball
    // of radius 0.25 touching that face has its centre at 1.5, and 1.45 allows for slight overlap.
    EXPECT_GT(ball.transform().position().x, 1.45f);
}

TEST_F(Physics3DTest, CompoundGrownDotByDotCentresItsMassAndKeepsItsOrigin)
{
    auto& body = Make("Drawing", {2.0f, 3.0f, 0.0f});
    auto& rb = body.AddComponent<Rigidbody>();
    rb.SetIsKinematic(true);
    // The body steps once without colliders, so the dots join a body that is already being
    // simulated.
    Steps(1);
    // An L-shaped stroke: 20 dots along x, then 10 up.
    Vector3 sum;
    int n = 0;
    auto addDot = [&](Vector3 local) {
        auto& dot = GameObject::Create("Dot", &body.transform());
        dot.transform().SetLocalPosition(local);
        auto& cap = dot.AddComponent<CapsuleCollider>();
        cap.SetRadius(0.15f);
        cap.SetDirection(2);
        sum += local;
        ++n;
        Steps(1); // one dot per step, as while drawing
    };
    for (int i = 0; i < 20; ++i)
        addDot({0.1f * static_cast<float>(i), 0.0f, 0.0f});
    for (int i = 1; i <= 10; ++i)
        addDot({1.9f, 0.1f * static_cast<float>(i), 0.0f});
    // All dots have the same shape and size, so the centre of mass is the plain average of their
    // positions. For these 30 dots that is x = (19 + 19) / 30, about 1.267, and y = 5.5 / 30,
    // about 0.183.
    const Vector3 mean = sum / static_cast<float>(n);
    EXPECT_NEAR(Vector3::Distance(rb.centerOfMass(), mean), 0.0f, 1e-4f);
    EXPECT_NEAR(Vector3::Distance(rb.worldCenterOfMass(), Vector3{2.0f, 3.0f, 0.0f} + mean), 0.0f, 1e-4f);

    rb.SetIsKinematic(false);
    rb.SetConstraints(56);
    // Making the body dynamic must not move its transform to the centre of mass. No step has run
    // since the switch, so gravity can't explain a difference.
    EXPECT_NEAR(Vector3::Distance(body.transform().position(), {2.0f, 3.0f, 0.0f}), 0.0f, 1e-5f);
    rb.SetCenterOfMass({0.5f, 0.0f, 0.0f});
    auto& late = GameObject::Create("Late", &body.transform());
    late.transform().SetLocalPosition({3.0f, 0.0f, 0.0f});
    late.AddComponent<SphereCollider>();
    EXPECT_EQ(rb.centerOfMass(), Vector3(0.5f, 0.0f, 0.0f)); // a set centre is kept
    // Resetting drops the set centre and derives it from the colliders again, now including the
    // late sphere. That sphere sits at x = 3, right of the old average, so the centre must move to
    // larger x.
    rb.ResetCenterOfMass();
    EXPECT_GT(rb.centerOfMass().x, mean.x);
    EXPECT_GT(rb.inertiaTensor().z, 0.0f);
}

TEST_F(Physics3DTest, MaterialsAverageByDefault)
{
    const struct
    {
        PhysicMaterialCombine combine;
        bool slides;
    } cases[] = {{PhysicMaterialCombine::Average, false}, {PhysicMaterialCombine::Multiply, true}};
    float z = 0.0f;
    for (const auto& c : cases) {
        PhysicMaterial m;
        m.dynamicFriction = m.staticFriction = 0.5f;
        m.frictionCombine = c.combine;
        auto& ramp = Make("Ramp", {0.0f, 0.0f, z});
        ramp.transform().SetEulerAngles({0.0f, 0.0f, 20.0f});
        auto& rampBox = ramp.AddComponent<BoxCollider>();
        rampBox.SetSize({10.0f, 0.2f, 2.0f});
        rampBox.SetSharedMaterial(m);
        auto& box = Make("Box", {0.0f, 0.0f, z});
        box.transform().SetEulerAngles({0.0f, 0.0f, 20.0f});
        // The box is lifted along the slope's own up direction by 0.35, half the ramp's thickness
        // (0.1) plus half the box's (0.25). It starts touching the surface, so a fall doesn't
        // count as sliding.
        box.transform().Translate(box.transform().up() * 0.35f);
        box.AddComponent<Rigidbody>();
        auto& boxCollider = box.AddComponent<BoxCollider>();
        boxCollider.SetSize({0.5f, 0.5f, 0.5f});
        boxCollider.SetSharedMaterial(m);
        const Vector3 start = box.transform().position();
        Steps(100);
        const float moved = Vector3::Distance(box.transform().position(), start);
        EXPECT_EQ(moved > 0.5f, c.slides) << moved;
        // Each pair gets its own lane along z. Ramps are 2 deep and 5 apart, so the cases can't
        // touch.
        z += 5.0f;
    }
}

TEST_F(Physics3DTest, BodyOnAParkedElevatorSleepsAndWakesWhenItMovesAgain)
{
    auto& lift = Make("Lift", {0.0f, 0.0f, 0.0f});
    lift.AddComponent<Rigidbody>().SetIsKinematic(true);
    lift.AddComponent<BoxCollider>().SetSize({4.0f, 0.5f, 4.0f});
    auto& box = Make("Box", {0.0f, 0.55f, 0.0f});
    auto& rb = box.AddComponent<Rigidbody>();
    box.AddComponent<BoxCollider>().SetSize({0.5f, 0.5f, 0.5f});
    // The lift rises 50 * 0.02 = 1 unit, taking the box from 0.55 to about 1.55.
    for (int i = 0; i < 50; ++i) {
        lift.transform().Translate({0.0f, 0.02f, 0.0f});
        Steps(1);
    }
    EXPECT_NEAR(box.transform().position().y, 1.55f, 0.05f); // carried up
    // The lift is now still. Resting on a kinematic body must not by itself keep the box awake.
    Steps(100);
    EXPECT_TRUE(rb.IsSleeping());
    // Nothing calls WakeUp here: the lift's movement alone has to wake the box and carry it
    // another 25 * 0.02 = 0.5 units, to about 2.05.
    for (int i = 0; i < 25; ++i) {
        lift.transform().Translate({0.0f, 0.02f, 0.0f});
        Steps(1);
    }
    EXPECT_FALSE(rb.IsSleeping());
    EXPECT_NEAR(box.transform().position().y, 2.05f, 0.05f);
}

// Colliders follow the transforms between them and their body (or, static, all above them):
// what moves a collider is seen at the next step, whichever ancestor it was; given another
// parent, a collider belongs to the body now above it.
TEST_F(Physics3DTest, CollidersFollowWhatMovesThemAndJoinTheBodyAboveThem)
{
    // Casts a ray straight down from y = 10 to y = -10 at the given x and returns the collider it
    // hits, or null on a miss. Tests use it to find out where the physics world holds a collider,
    // whatever the transform says.
    auto hitAt = [](float x) -> Collider* {
        RaycastHit hit;
        return Physics::Raycast({x, 10.0f, 0.0f}, {0.0f, -1.0f, 0.0f}, hit, 20.0f) ? hit.collider : nullptr;
    };
    auto& world = Make("World", {0.0f, 0.0f, 0.0f});
    auto& level = GameObject::Create("Level", &world.transform());
    auto& post = GameObject::Create("Post", &level.transform());
    auto& box = post.AddComponent<BoxCollider>();
    Steps(1);
    ASSERT_EQ(hitAt(0.0f), &box);

    world.transform().SetPosition({5.0f, 0.0f, 0.0f}); // two levels up
    Steps(1);
    EXPECT_EQ(hitAt(0.0f), nullptr);
    EXPECT_EQ(hitAt(5.0f), &box);

    // On a body, only the transforms below the body move the collider on it.
    auto& drawing = Make("Drawing", {-5.0f, 0.0f, 0.0f});
    auto& rb = drawing.AddComponent<Rigidbody>();
    rb.SetIsKinematic(true);
    auto& holder = GameObject::Create("Holder", &drawing.transform());
    auto& dot = GameObject::Create("Dot", &holder.transform());
    auto& sphere = dot.AddComponent<SphereCollider>();
    Steps(1);
    ASSERT_EQ(hitAt(-5.0f), &sphere);
    // The body stays at x = -5 while the holder between it and the sphere shifts by -3, so the
    // sphere must be found at -8.
    holder.transform().SetLocalPosition({-3.0f, 0.0f, 0.0f});
    Steps(2);
    EXPECT_EQ(hitAt(-5.0f), nullptr);
    EXPECT_EQ(hitAt(-8.0f), &sphere);

    // The post moves onto the body; the level it left goes, and the post still follows.
    post.transform().SetParent(&holder.transform(), false);
    Steps(1);
    EXPECT_EQ(box.attachedRigidbody(), &rb);
    // The post has left this level, so destroying its former parent must neither take the post
    // along nor stop its collider from following its new ancestors.
    Destroy(&level);
    Steps(1);
    post.transform().SetLocalPosition({6.0f, 0.0f, 0.0f});
    Steps(2);
    // The offsets now add up along the new chain: body -5, holder -3 and post 6 give -2.
    EXPECT_EQ(hitAt(-2.0f), &box);
}

TEST_F(Physics3DTest, StaticColliderReshapedOrMovedUnderARestingBodyKeepsHoldingIt)
{
    auto& floor = Floor();
    auto& box = *floor.GetComponent<BoxCollider>();
    auto& body = Make("Crate", {0.0f, 1.0f, 0.0f});
    auto& rb = body.AddComponent<Rigidbody>();
    body.AddComponent<BoxCollider>();
    Steps(100);
    // The crate's centre rests at 0.5, which puts the top of the floor at y = 0 for a crate one
    // unit high.
    ASSERT_NEAR(body.transform().position().y, 0.5f, 0.05f);

    box.SetSize({30.0f, 1.0f, 30.0f}); // a new shape while the pair touches
    Steps(20);
    EXPECT_NEAR(body.transform().position().y, 0.5f, 0.05f);
    box.SetCenter({0.0f, 0.5f, 0.0f}); // the top rises by half a unit
    rb.WakeUp();                       // a resting body sleeps through what statics do
    Steps(60);
    EXPECT_NEAR(body.transform().position().y, 1.0f, 0.05f);
    // The box centre is still offset by 0.5 and its half height is 0.5, so at y = -1 the top is at
    // -1 + 0.5 + 0.5 = 0. The crate must come back down to 0.5.
    floor.transform().SetPosition({0.0f, -1.0f, 0.0f}); // its shape is remade where it now is
    rb.WakeUp();
    Steps(100);
    EXPECT_NEAR(body.transform().position().y, 0.5f, 0.05f);
}

TEST_F(Physics3DTest, LongBodyLosingChildrenInItsMiddleNamesEachLandingChild)
{
    Floor();
    auto& body = Make("Stroke", {0.0f, 1.0f, 0.0f});
    body.AddComponent<Rigidbody>().SetConstraints(56);
    auto& strokeLog = Listen(body);
    std::vector<GameObject*> dots;
    for (int i = 0; i < 24; ++i) {
        auto& d = GameObject::Create("Dot" + std::to_string(i), &body.transform());
        d.transform().SetLocalPosition({-4.6f + 0.4f * static_cast<float>(i), 0.0f, 0.0f});
        d.AddComponent<SphereCollider>().SetRadius(0.15f);
        dots.push_back(&d);
    }
    // Two steps leave the body in the air, so the middle dots are removed from a moving compound
    // before anything has landed.
    Steps(2);
    for (int i = 6; i < 12; ++i)
        Destroy(dots[static_cast<size_t>(i)]);
    Steps(100);
    // Of 24 dots, 6 are destroyed, and each of the 18 left should report one landing.
    ASSERT_EQ(strokeLog.enters.size(), 18u);
    std::vector<std::string> landed;
    for (const Collision& c : strokeLog.enters)
        landed.push_back(c.thisCollider->gameObject().name);
    // Sorting puts equal names side by side, which std::unique needs to find repeats. No repeats,
    // 18 entries and no destroyed name together mean that each remaining dot is named exactly
    // once.
    std::sort(landed.begin(), landed.end());
    EXPECT_EQ(std::unique(landed.begin(), landed.end()), landed.end());
    for (int i = 6; i < 12; ++i)
        EXPECT_EQ(std::count(landed.begin(), landed.end(), "Dot" + std::to_string(i)), 0);
    EXPECT_NEAR(body.transform().position().y, 0.15f, 0.05f);
}
