/*
 * Checks joints by running a fixed number of 0.02 s steps and comparing positions, angles or
 * speeds with values worked out by hand. The target joint tests cover the pull, the starting
 * target and the loss of spin; the hinge tests cover the pivot, the motor and the limits. Most of
 * them switch gravity off so that the joint alone moves the body. The final test concerns layer
 * pairs that a scene component switches off.
 */
#include "Physics2DFixture.h"

#include "engine/physics2d/HingeJoint2D.h"
#include "engine/physics2d/LayerCollisionSettings2D.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/physics2d/TargetJoint2D.h"

#include "engine/core/LayerMask.h"
#include "engine/core/ObjectApi.h"

using namespace engine;

TEST_F(Physics2DTest, TargetJointSpringFollowsFrequencyAndForceLimit)
{
    const struct
    {
        float frequency;
        float maxForce;
        float minProgress, maxProgress; // fraction of the 2 m gap closed after 0.1 s
    } cases[] = {
        {0.0f, 10000.0f, 0.95f, 1.01f}, // stiffest
        {30.0f, 10000.0f, 0.85f, 1.01f},
        {5.0f, 10000.0f, 0.5f, 0.85f},
        {30.0f, 5.0f, 0.0f, 0.06f}, // the force limit caps the pull: a = 5 m/s^2 at most
    };
    Physics2D::SetGravity(Vector2::zero());
    float y = 0.0f;
    for (const auto& c : cases) {
        auto& go = Make("Pointer", {0.0f, y});
        go.AddComponent<Rigidbody2D>();
        go.AddComponent<CircleCollider2D>().SetRadius(0.1f);
        auto& joint = go.AddComponent<TargetJoint2D>();
        joint.SetFrequency(c.frequency);
        joint.SetMaxForce(c.maxForce);
        // The target lies 2 units to the right on the body's own y, so the pull is purely along x.
        joint.SetTarget({2.0f, y});
        Steps(5);
        // Bodies start at x = 0, so x / 2 is the share of the gap closed. In the capped case, 5
        // m/s^2 over five steps moves the body about 0.03, a progress near 0.015 and well under
        // the 0.06 bound.
        const float progress = go.transform().position().x / 2.0f;
        EXPECT_GE(progress, c.minProgress) << c.frequency << " " << c.maxForce;
        EXPECT_LE(progress, c.maxProgress) << c.frequency << " " << c.maxForce;
        // Earlier bodies stay in the world, so each case gets its own row to keep them from
        // touching.
        y += 5.0f;
    }
}

// A body made away from the origin (a bee at its hive) stays where it is made until its target
// is moved, instead of flying to the default target (0, 0).
TEST_F(Physics2DTest, AnAutoConfiguredTargetStartsAtTheBody)
{
    Physics2D::SetGravity(Vector2::zero());
    const struct
    {
        bool autoTarget;
        // With the automatic target the body must stay at x = 3, where it was made; without it,
        // the default target draws it to x = 0.
        float expectedX;
    } cases[] = {{true, 3.0f}, {false, 0.0f}};
    for (const auto& c : cases) {
        auto& go = Make("Bee", {3.0f, 2.0f});
        go.AddComponent<Rigidbody2D>();
        go.AddComponent<CircleCollider2D>().SetRadius(0.1f);
        auto& joint = go.AddComponent<TargetJoint2D>();
        // The stiffest setting with a large force limit, so that 20 steps are ample for the second
        // case to arrive.
        joint.SetFrequency(0.0f);
        joint.SetMaxForce(1.0e5f);
        joint.SetAutoConfigureTarget(c.autoTarget);
        Steps(20);
        EXPECT_NEAR(go.transform().position().x, c.expectedX, 0.05f) << c.autoTarget;
        // Both cases start at the same spot, so the first body must be gone before the second is
        // made.
        Destroy(&go);
        Steps(1);
    }
}

TEST_F(Physics2DTest, TargetJointDampsSpinByTwoPercentAStep)
{
    Physics2D::SetGravity(Vector2::zero());
    auto& go = Make("Pointer", {0.0f, 0.0f});
    auto& rb = go.AddComponent<Rigidbody2D>();
    // With the body's own drag at zero, the joint is the only thing that can slow the spin.
    rb.SetAngularDrag(0.0f);
    go.AddComponent<CircleCollider2D>();
    go.AddComponent<TargetJoint2D>();
    rb.SetAngularVelocity(100.0f);
    Steps(1);
    // One step keeps 98 percent: 100 * 0.98 = 98.
    EXPECT_NEAR(rb.angularVelocity(), 98.0f, 1e-3f);
}

TEST_F(Physics2DTest, HingeKeepsTheBodyOnItsPivotAndSurvivesTheOtherEndLeaving)
{
    auto& anchor = Make("Anchor", {0.0f, 3.0f});
    auto& anchorBody = anchor.AddComponent<Rigidbody2D>();
    anchorBody.SetBodyType(RigidbodyType2D::Kinematic);
    auto& bob = Ball("Bob", {1.0f, 3.0f});
    auto& hinge = bob.AddComponent<HingeJoint2D>();
    // The anchor is in the body's local space: (1, 3) plus (-1, 0) is (0, 3), exactly where the
    // kinematic body sits. The joint therefore starts without any error to correct.
    hinge.SetAnchor({-1.0f, 0.0f});
    hinge.SetConnectedBody(&anchorBody);
    float lowest = 3.0f;
    for (int i = 0; i < 50; ++i) {
        Steps(1);
        EXPECT_NEAR(Vector3::Distance(bob.transform().position(), {0.0f, 3.0f, 0.0f}), 1.0f, 0.02f);
        lowest = std::min(lowest, bob.transform().position().y);
    }
    // The arm is 1 long, so the lowest possible point is y = 2. Getting below 2.05 shows the body
    // really swung and was not just held in place.
    EXPECT_LT(lowest, 2.05f);
    EXPECT_NE(hinge.jointAngle(), 0.0f);
    // Without its connected body the hinge holds on to the world point where it was.
    Runtime::Current().Destroy(anchor);
    for (int i = 0; i < 30; ++i) {
        Steps(1);
        EXPECT_NEAR(Vector3::Distance(bob.transform().position(), {0.0f, 3.0f, 0.0f}), 1.0f, 0.03f);
    }
    EXPECT_EQ(hinge.connectedBody(), nullptr);
}

TEST_F(Physics2DTest, HingeMotorTurnsTheBodyAndLimitsStopIt)
{
    Physics2D::SetGravity(Vector2::zero());
    const struct
    {
        bool limited;
        float expectedAngle; // degrees after 1 s at 90 deg/s
    } cases[] = {{false, 90.0f}, {true, 30.0f}};
    float x = 0.0f;
    for (const auto& c : cases) {
        auto& wheel = Make("Wheel", {x, 0.0f});
        auto& rb = wheel.AddComponent<Rigidbody2D>();
        rb.SetAngularDrag(0.0f);
        wheel.AddComponent<CircleCollider2D>();
        auto& hinge = wheel.AddComponent<HingeJoint2D>();
        hinge.SetUseMotor(true);
        hinge.SetMotor({90.0f, 1000.0f});
        hinge.SetUseLimits(c.limited);
        hinge.SetLimits({0.0f, 30.0f});
        Steps(50);
        // 50 steps of 0.02 s make 1 s, so the motor reaches 90 degrees unless the limit holds it
        // at 30. No connected body is set, so the joint angle and the body's rotation must agree.
        EXPECT_NEAR(hinge.jointAngle(), c.expectedAngle, 3.0f) << c.limited;
        EXPECT_NEAR(rb.rotation(), c.expectedAngle, 3.0f) << c.limited;
        x += 5.0f;
    }
}

TEST_F(Physics2DTest, LayerPairSwitchesComeFromTheScene)
{
    LayerMask::SetLayerName(13, "Bee");
    auto& settings = Make("Physics2D", {0.0f, 0.0f});
    // Kept inactive while the list is filled in, so that the component has its pairs by the time
    // it is activated.
    settings.SetActive(false);
    // Two well-formed pairs, then one entry without a slash and one naming a layer that was never
    // set up. The last two must be skipped without disturbing the others.
    settings.AddComponent<LayerCollisionSettings2D>().ignore = {"Bee/Bee", "Water/UI", "Bee", "Bee/Nothing"};
    settings.SetActive(true);
    EXPECT_TRUE(Physics2D::GetIgnoreLayerCollision(13, 13));
    EXPECT_TRUE(Physics2D::GetIgnoreLayerCollision(4, 5));
    EXPECT_FALSE(Physics2D::GetIgnoreLayerCollision(13, 0)) << "a malformed or unknown pair changes nothing";
    // Puts the two pairs and the layer names back, since they are set through static calls rather
    // than on objects of this scene.
    Physics2D::IgnoreLayerCollision(13, 13, false);
    Physics2D::IgnoreLayerCollision(4, 5, false);
    LayerMask::ResetLayerNames();
}
