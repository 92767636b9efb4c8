/*
 * Drives 2D rigid bodies through the simulation and checks what comes back: mass and center of
 * mass, sleep, axis constraints, moves made through the transform, and colliders rebuilt after a
 * change. Tests build objects with the fixture, change them through components or the transform,
 * step the world, and read the result from the body, the transform or a Physics2D point query.
 * Mass and center of mass are read straight after the setters, with no step between. Cases looped
 * inside one test share a world, so they are set apart in x or y.
 */
#include "Physics2DFixture.h"

#include "engine/physics2d/Physics2D.h"
#include "engine/physics2d/PolygonCollider2D.h"

using namespace engine;

// A center of mass and a mass set by hand must hold through changes that could make the body work
// them out again from its colliders.
TEST_F(Physics2DTest, CustomCenterOfMassSurvivesTypeChangesAndNewColliders)
{
    auto& go = Make("Body", {0.0f, 5.0f});
    auto& rb = go.AddComponent<Rigidbody2D>();
    rb.SetBodyType(RigidbodyType2D::Kinematic);
    go.AddComponent<BoxCollider2D>().SetSize({2.0f, 0.5f});
    rb.SetMass(5.0f);
    rb.SetCenterOfMass({0.5f, 0.25f});
    // The steps pile up on one body, so their order matters: "static and back" starts from the
    // dynamic body with two colliders that the earlier entries left.
    const struct
    {
        const char* step;
        void (*apply)(GameObject&, Rigidbody2D&);
    } steps[] = {
        {"made dynamic", [](GameObject&, Rigidbody2D& r) { r.SetBodyType(RigidbodyType2D::Dynamic); }},
        {"collider added",
         [](GameObject& g, Rigidbody2D&) {
             // Off to the left, this circle would pull a computed center away from x = 0.5, so a
             // lost override shows.
             g.AddComponent<CircleCollider2D>().SetOffset({-1, 0});
         }},
        {"static and back",
         [](GameObject&, Rigidbody2D& r) {
             r.SetBodyType(RigidbodyType2D::Static);
             r.SetBodyType(RigidbodyType2D::Dynamic);
         }},
        {"rotation frozen", [](GameObject&, Rigidbody2D& r) { r.SetFreezeRotation(true); }},
    };
    for (const auto& s : steps) {
        s.apply(go, rb);
        EXPECT_EQ(rb.centerOfMass(), Vector2(0.5f, 0.25f)) << s.step;
        EXPECT_FLOAT_EQ(rb.mass(), 5.0f) << s.step;
    }
    // With the override gone the center follows the shapes. The box is centered on 0 and the
    // circle on -1, so the result must lie left of 0.5.
    rb.ResetCenterOfMass();
    EXPECT_LT(rb.centerOfMass().x, 0.5f);
}

TEST_F(Physics2DTest, AutoMassComesFromDensityAndAreaOtherwiseFromMass)
{
    auto& go = Make("Body", {0.0f, 5.0f});
    auto& rb = go.AddComponent<Rigidbody2D>();
    auto& box = go.AddComponent<BoxCollider2D>();
    box.SetSize({2.0f, 3.0f});
    box.SetDensity(2.0f);
    // Density counts for nothing until auto mass is on: the body still has mass 1 although its box
    // would give 12.
    EXPECT_FLOAT_EQ(rb.mass(), 1.0f);
    rb.SetUseAutoMass(true);
    // Area 2 x 3 = 6, times density 2, gives 12.
    EXPECT_NEAR(rb.mass(), 12.0f, 1e-4f);
    rb.SetUseAutoMass(false);
    rb.SetMass(3.0f);
    EXPECT_FLOAT_EQ(rb.mass(), 3.0f);
    EXPECT_GT(rb.inertia(), 0.0f);
}

TEST_F(Physics2DTest, RestingBodyFallsAsleepWithExactlyZeroVelocity)
{
    Ground();
    auto& ball = Ball("Ball", {0.0f, 2.0f});
    auto& rb = *ball.GetComponent<Rigidbody2D>();
    Steps(200);
    EXPECT_TRUE(rb.IsSleeping());
    // Compared exactly, not with a tolerance: a sleeping body may keep no leftover drift.
    EXPECT_EQ(rb.velocity().sqrMagnitude(), 0.0f);
    EXPECT_EQ(rb.angularVelocity(), 0.0f);
    EXPECT_NEAR(ball.transform().position().y, 0.75f, 0.02f);
    // The impulse has to wake the body at once, before any step runs; the step after it then shows
    // the ball moving.
    rb.AddForce({0.0f, 50.0f}, ForceMode2D::Impulse);
    EXPECT_FALSE(rb.IsSleeping());
    Steps(1);
    EXPECT_GT(ball.transform().position().y, 0.8f);
}

TEST_F(Physics2DTest, ConstraintsHoldTheirAxes)
{
    const struct
    {
        int constraints;
        bool xFixed, yFixed, rotationFixed;
    } cases[] = {
        {RigidbodyConstraints2D::FreezePositionX, true, false, false},
        {RigidbodyConstraints2D::FreezePositionY, false, true, false},
        {RigidbodyConstraints2D::FreezeRotation, false, false, true},
        {RigidbodyConstraints2D::FreezeAll, true, true, true},
    };
    float x = 0.0f;
    for (const auto& c : cases) {
        auto& go = Make("Body", {x, 2.0f});
        auto& rb = go.AddComponent<Rigidbody2D>();
        go.AddComponent<BoxCollider2D>();
        rb.SetConstraints(c.constraints);
        // Both axes and the spin get a push, so an axis that stays put was held by its constraint
        // and not merely left at rest.
        rb.SetVelocity({3.0f, 1.0f});
        rb.SetAngularVelocity(90.0f);
        Steps(20);
        const Vector3 p = go.transform().position();
        // Exact equality checks both ways: a frozen axis may not drift even by a rounding error,
        // and a free one must have moved.
        EXPECT_EQ(p.x == x, c.xFixed) << c.constraints;
        EXPECT_EQ(p.y == 2.0f, c.yFixed) << c.constraints;
        EXPECT_EQ(rb.rotation() == 0.0f, c.rotationFixed) << c.constraints;
        // Bodies of earlier cases stay in the world, so each case starts 10 units further on.
        x += 10.0f;
    }
}

TEST_F(Physics2DTest, MovedTransformTeleportsDynamicAndKinematicPushes)
{
    Physics2D::SetGravity({0.0f, 0.0f});
    auto& ball = Ball("Ball", {1.0f, 0.0f});
    auto& pusher = Make("Pusher", {0.0f, 0.0f});
    pusher.AddComponent<Rigidbody2D>().SetBodyType(RigidbodyType2D::Kinematic);
    pusher.AddComponent<BoxCollider2D>().SetSize({0.5f, 2.0f});
    for (int i = 0; i < 25; ++i) {
        pusher.transform().Translate({0.04f, 0.0f, 0.0f});
        Steps(1);
    }
    // 25 moves of 0.04 add up to 1. The pusher is 0.5 wide, so its front face ends at 1.25 and the
    // ball's center has to be beyond that.
    EXPECT_NEAR(pusher.transform().position().x, 1.0f, 1e-4f);
    EXPECT_GT(ball.transform().position().x, 1.4f); // pushed ahead, not overlapped
    EXPECT_GT(ball.GetComponent<Rigidbody2D>()->velocity().x, 0.5f);

    ball.transform().SetPosition({-5.0f, 3.0f, 0.0f});
    Steps(1);
    // The ball keeps the speed it got from the push and drifts a little during the step, hence the
    // wider tolerance in x than in y.
    EXPECT_NEAR(ball.GetComponent<Rigidbody2D>()->position().x, -5.0f, 0.1f);
    EXPECT_NEAR(ball.GetComponent<Rigidbody2D>()->position().y, 3.0f, 1e-4f);
}

TEST_F(Physics2DTest, UShapedStrokeHoldsABall)
{
    // The U's outline, wound clockwise as a drawing tool may hand it over.
    const std::vector<Vector2> u{{-1, 1}, {-0.8f, 1}, {-0.8f, 0.2f}, {0.8f, 0.2f}, {0.8f, 1}, {1, 1}, {1, 0}, {-1, 0}};
    auto& cup = Make("Cup", {0.0f, 0.0f});
    cup.AddComponent<PolygonCollider2D>().SetPoints(u);
    auto& ball = Ball("Ball", {0.0f, 1.5f}, 0.2f);
    ball.GetComponent<Rigidbody2D>()->SetVelocity({2.0f, 0.0f}); // rolls into the right arm
    Steps(250);
    const Vector3 p = ball.transform().position();
    // The channel's floor is at y = 0.2, so a ball of radius 0.2 rests with its center near 0.4.
    // If the outline were filled in to its convex hull, the ball would lie on top near 1.2 and
    // fail the next check.
    EXPECT_GT(p.y, 0.3f);
    EXPECT_LT(p.y, 1.0f);
    EXPECT_LT(std::fabs(p.x), 0.8f);
}

// A trigger made solid in the frame its body is moved, with or without another body joining
// the world in that frame: the solid circle must sit on the body, where it is moved to.
TEST_F(Physics2DTest, AColliderChangedInTheFrameItsBodyMovesIsRebuiltOnTheBody)
{
    Physics2D::SetGravity({0.0f, 0.0f});
    const struct
    {
        const char* name;
        bool anotherBodyJoins;
        float y; // each case in a lane of its own
    } cases[] = {{"alone", false, 10.0f}, {"with a body joining", true, 20.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto& wall = Make("Wall", {0.0f, c.y});
        wall.AddComponent<BoxCollider2D>().SetSize({0.1f, 3.0f});
        // Starts outside both lanes, so a circle left behind at the old place could never meet the
        // wall.
        auto& ball = Ball("Ball", {-5.0f, 0.0f}, 0.15f);
        ball.GetComponent<CircleCollider2D>()->SetIsTrigger(true);
        Steps(2);
        ball.transform().SetPosition({-1.0f, c.y, 0.0f});
        ball.GetComponent<CircleCollider2D>()->SetIsTrigger(false);
        if (c.anotherBodyJoins)
            Make("Joiner", {5.0f, -5.0f}).AddComponent<Rigidbody2D>().SetBodyType(RigidbodyType2D::Kinematic);
        ball.GetComponent<Rigidbody2D>()->SetVelocity({3.0f, 0.0f});
        Steps(60);
        // The wall's face is at -0.05 and the ball's radius is 0.15, so its center stops at -0.2.
        EXPECT_NEAR(ball.transform().position().x, -0.2f, 0.02f); // stopped by the wall's face
        EXPECT_EQ(Physics2D::OverlapPoint({ball.transform().position().x, c.y}), ball.GetComponent<Collider2D>());
    }
}

TEST_F(Physics2DTest, ScalingABodysOwnObjectResizesItsCollider)
{
    Physics2D::SetGravity({0.0f, 0.0f});
    auto& ball = Ball("Ball", {0.0f, 0.0f}, 0.5f);
    Steps(1);
    EXPECT_EQ(Physics2D::OverlapPoint({0.4f, 0.0f}), ball.GetComponent<Collider2D>());
    // Radius 0.5 x 0.3 = 0.15: the point at 0.4 falls outside the circle and the one at 0.1 stays
    // inside.
    ball.transform().SetLocalScale({0.3f, 0.3f, 0.3f});
    Steps(1);
    EXPECT_EQ(Physics2D::OverlapPoint({0.4f, 0.0f}), nullptr);
    EXPECT_EQ(Physics2D::OverlapPoint({0.1f, 0.0f}), ball.GetComponent<Collider2D>());
}
