/*
 * Checks point, ray and line queries, layer filtering, rejected input and how colliders keep up
 * with their transforms. Scenes are built with the fixture, and results are compared by object
 * name or by collider address. Several tests change a setting or a transform partway and ask
 * again, usually after a step so that the physics world can take the change in.
 */
#include "Physics2DFixture.h"

#include "engine/core/ObjectApi.h"
#include "engine/physics2d/EdgeCollider2D.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/physics2d/Physics2DTypes.h"
#include "engine/physics2d/PolygonCollider2D.h"

using namespace engine;

TEST_F(Physics2DTest, PointProbeFindsCollidersAndTriggersContainingThePoint)
{
    auto& box = Make("Box", {0.0f, 0.0f});
    box.AddComponent<BoxCollider2D>();
    auto& zone = Make("Zone", {3.0f, 0.0f});
    zone.AddComponent<BoxCollider2D>().SetIsTrigger(true);
    auto& edge = Make("Edge", {6.0f, 0.0f});
    edge.AddComponent<EdgeCollider2D>();
    auto& hidden = Make("Hidden", {9.0f, 0.0f});
    hidden.layer = 2; // ignored by the default mask
    hidden.AddComponent<BoxCollider2D>();
    // Overlaps the box on its right side, so that (0.4, 0.1) lies in both colliders while the
    // points on the left lie in the box at most.
    auto& both = Make("Second", {0.2f, 0.0f});
    both.AddComponent<CircleCollider2D>();

    const struct
    {
        Vector2 at;
        const char* expected; // "" = nothing
    } cases[] = {
        {{0.4f, 0.1f}, "Box"},                         // inside two colliders: the first created wins
        {{-0.45f, 0.0f}, "Box"}, {{-0.55f, 0.0f}, ""}, // just outside the box
        {{3.0f, 0.0f}, "Zone"},                        // triggers count
        {{6.0f, 0.0f}, ""},                            // edges never contain a point
        {{9.0f, 0.0f}, ""},
    };
    for (const auto& c : cases) {
        // A ray with no direction and no length acts as a point probe, so it must agree with
        // OverlapPoint below.
        const RaycastHit2D hit = Physics2D::Raycast(c.at, Vector2::zero());
        const std::string got = hit ? hit.collider->name() : "";
        EXPECT_EQ(got, c.expected) << c.at.x;
        // A hit reports the queried point itself. On a miss both sides are zero and the line
        // checks nothing.
        EXPECT_EQ(hit ? hit.point : Vector2::zero(), hit ? c.at : Vector2::zero());
        Collider2D* overlap = Physics2D::OverlapPoint(c.at);
        EXPECT_EQ(overlap ? overlap->name() : "", c.expected);
    }
    EXPECT_EQ(Physics2D::OverlapPointAll({0.4f, 0.1f}).size(), 2u);
    Physics2D::SetQueriesHitTriggers(false);
    EXPECT_FALSE(Physics2D::Raycast({3.0f, 0.0f}, Vector2::zero()));
    // An explicit mask replaces the default one: 1 << 2 selects layer 2 alone, which makes the
    // hidden box visible to the ray.
    EXPECT_TRUE(Physics2D::Raycast({9.0f, 0.0f}, Vector2::zero(), 0.0f, 1 << 2));
}

TEST_F(Physics2DTest, RaysReportHitsInOrderWithStartInsideFirstAndRespectMasks)
{
    for (int i = 0; i < 4; ++i) {
        // Walls stand at x = 0, 2, 4 and 6 on layers 0 to 3. Each is 0.5 wide, so its faces are
        // 0.25 from its centre.
        auto& go = Make("Wall" + std::to_string(i), {2.0f * static_cast<float>(i), 0.0f});
        go.layer = i;
        go.AddComponent<BoxCollider2D>().SetSize({0.5f, 2.0f});
    }
    const auto all = Physics2D::RaycastAll({0.0f, 0.0f}, {1.0f, 0.0f}, 10.0f);
    ASSERT_EQ(all.size(), 3u); // layer 2 is out of the default mask
    EXPECT_EQ(all[0].collider->name(), "Wall0");
    EXPECT_EQ(all[0].fraction, 0.0f); // starts inside
    EXPECT_EQ(all[1].collider->name(), "Wall1");
    // The near face of Wall1 is at 2 - 0.25 = 1.75.
    EXPECT_NEAR(all[1].distance, 1.75f, 1e-4f);
    EXPECT_NEAR(all[1].normal.x, -1.0f, 1e-4f);
    EXPECT_EQ(all[2].collider->name(), "Wall3");

    // The mask admits only layer 3, so the ray passes through the walls at 2 and 4.
    const RaycastHit2D closest = Physics2D::Raycast({1.0f, 0.0f}, {1.0f, 0.0f}, 10.0f, 1 << 3);
    ASSERT_TRUE(closest);
    EXPECT_EQ(closest.collider->name(), "Wall3");
    // The nearest face is 0.75 from x = 1, out of reach for a ray of length 0.5.
    EXPECT_FALSE(Physics2D::Raycast({1.0f, 0.0f}, {1.0f, 0.0f}, 0.5f));
    // AllLayers also admits the wall on layer 2. Wall0 ends at x = 0.25, behind the start, which
    // leaves three.
    EXPECT_EQ(Physics2D::LinecastAll({1.0f, 0.0f}, {7.0f, 0.0f}, Physics2D::AllLayers).size(), 3u);
}

TEST_F(Physics2DTest, LayerMatrixChangeReachesSleepingBodies)
{
    auto& ground = Ground();
    ground.layer = 8;
    Listen(ground);
    auto& ball = Ball("Ball", {0.0f, 1.0f});
    ball.layer = 9;
    Steps(150);
    auto& rb = *ball.GetComponent<Rigidbody2D>();
    // The point of the test is a body at rest, so it stops here if the 3 seconds were not enough
    // for the ball to fall asleep.
    ASSERT_TRUE(rb.IsSleeping());
    EXPECT_FALSE(Physics2D::GetIgnoreLayerCollision(9, 8));
    Physics2D::IgnoreLayerCollision(8, 9);
    // Set as (8, 9) and read as (9, 8): the order of the layers must not matter.
    EXPECT_TRUE(Physics2D::GetIgnoreLayerCollision(9, 8));
    Steps(20);
    EXPECT_EQ(Count("Ground:CollisionExit:Ball"), 1);
    // Resting height was 0.75, so a y below 0 means the ball woke up and sank through the ground.
    EXPECT_LT(ball.transform().position().y, 0.0f);

    Physics2D::IgnoreLayerCollision(8, 9, false);
    ball.transform().SetPosition({0.0f, 1.0f, 0.0f});
    // Moving the transform does not take away the speed gained in the fall, so it is cleared for a
    // fresh drop.
    rb.SetVelocity(Vector2::zero());
    Steps(40);
    // The log was not cleared, so the first landing and this one make two.
    EXPECT_EQ(Count("Ground:CollisionEnter:Ball"), 2);
    EXPECT_NEAR(ball.transform().position().y, 0.75f, 0.02f);
}

TEST_F(Physics2DTest, BadLayersAreRejectedWithALogLine)
{
    // Must exist before the call below, or the message would not be captured.
    LogCapture capture;
    Physics2D::IgnoreLayerCollision(3, 40);
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "0..31"));
    EXPECT_FALSE(Physics2D::GetIgnoreLayerCollision(3, 3));
}

TEST_F(Physics2DTest, DegenerateShapesAreLeftOutWithOneWarning)
{
    RegisterPhysics2DTypes(); // log lines name the collider class
    LogCapture capture;
    auto& go = Make("Sliver", {0.0f, 0.0f});
    auto& poly = go.AddComponent<PolygonCollider2D>();
    const std::vector<Vector2> flat{{0, 0}, {1, 0}, {2, 0}}; // collinear: no area
    // The same flat outline is set three times with a step after each, so the shape is rebuilt
    // repeatedly while the warning count must stay at one.
    for (int i = 0; i < 3; ++i) {
        poly.SetPoints(flat);
        Steps(1);
    }
    auto& box = go.AddComponent<BoxCollider2D>();
    box.SetSize({0.0f, 1.0f});
    Steps(1);
    EXPECT_EQ(capture.Count("PolygonCollider2D on 'Sliver'"), 1); // once, not every rebuild
    EXPECT_EQ(capture.Count("BoxCollider2D on 'Sliver'"), 1);
    // Both points lie on the flattened shapes, yet a collider without area must contain nothing.
    EXPECT_FALSE(poly.OverlapPoint({1.0f, 0.0f}));
    EXPECT_FALSE(box.OverlapPoint({0.0f, 0.0f}));
}

// Colliders follow the transforms between them and their body (or, static, all above them),
// also in a world of static shapes only, which Box2D steps only when one moved; given another
// parent, a collider belongs to the body now above it.
TEST_F(Physics2DTest, CollidersFollowWhatMovesThemAndJoinTheBodyAboveThem)
{
    // World, Level and Post form a chain with no Rigidbody2D in it, so the box at the end is
    // static.
    auto& world = Make("World", {0.0f, 0.0f});
    auto& level = GameObject::Create("Level", &world.transform());
    auto& post = GameObject::Create("Post", &level.transform());
    auto& box = post.AddComponent<BoxCollider2D>();
    Steps(1);
    ASSERT_EQ(Physics2D::OverlapPoint({0.0f, 0.0f}), &box);
    world.transform().SetPosition({5.0f, 0.0f, 0.0f}); // two levels up
    Steps(1);
    EXPECT_EQ(Physics2D::OverlapPoint({0.0f, 0.0f}), nullptr);
    EXPECT_EQ(Physics2D::OverlapPoint({5.0f, 0.0f}), &box);

    auto& drawing = Make("Drawing", {-5.0f, 0.0f});
    auto& rb = drawing.AddComponent<Rigidbody2D>();
    // Kinematic, so gravity does not move the drawing and positions change only through the
    // transforms set here.
    rb.SetBodyType(RigidbodyType2D::Kinematic);
    auto& holder = GameObject::Create("Holder", &drawing.transform());
    auto& dot = GameObject::Create("Dot", &holder.transform());
    auto& circle = dot.AddComponent<CircleCollider2D>();
    Steps(1);
    ASSERT_EQ(Physics2D::OverlapPoint({-5.0f, 0.0f}), &circle);
    // Moves an object between the body and its collider: the circle goes to -5 - 3 = -8 while the
    // body itself stays put.
    holder.transform().SetLocalPosition({-3.0f, 0.0f, 0.0f});
    Steps(1);
    EXPECT_EQ(Physics2D::OverlapPoint({-5.0f, 0.0f}), nullptr);
    EXPECT_EQ(Physics2D::OverlapPoint({-8.0f, 0.0f}), &circle);

    post.transform().SetParent(&holder.transform(), false);
    Steps(1);
    EXPECT_EQ(box.attachedRigidbody(), &rb);
    // Post has left this parent, so destroying it must not take the box along.
    Destroy(&level);
    Steps(1);
    // Holder stands at x = -8, so a local x of 6 puts the box at -2. Finding it there shows that
    // it now follows its new parent.
    post.transform().SetLocalPosition({6.0f, 0.0f, 0.0f});
    Steps(1);
    EXPECT_EQ(Physics2D::OverlapPoint({-2.0f, 0.0f}), &box);
}
