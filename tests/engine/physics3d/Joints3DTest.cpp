/*
 * Checks that a hinge keeps its body on the pivot, that raycasts report the right collider,
 * distance and normal, and that scripts may change the world from inside a collision message.
 * Tests build their scene with the fixture and read positions, hit data or components back; the
 * raycast test needs no step at all, so queries must see colliders as soon as they are added.
 */
#include "Physics3DFixture.h"

#include "engine/physics3d/HingeJoint.h"

using namespace engine;

namespace {

// Rearranges the world from inside its messages.
class Rearranger : public MonoBehaviour
{
public:
    int enters = 0;

protected:
    // Changes its own body's type, adds a collider to it, creates a new body and switches off the
    // collider it hit, all while the message is being delivered.
    void OnCollisionEnter(const Collision& c) override
    {
        ++enters;
        auto* rb = GetComponent<Rigidbody>();
        rb->SetIsKinematic(true);
        gameObject().AddComponent<SphereCollider>().SetRadius(2.0f);
        auto& extra = GameObject::Create("Extra");
        extra.transform().SetPosition({5.0f, 5.0f, 0.0f});
        extra.AddComponent<Rigidbody>();
        extra.AddComponent<BoxCollider>();
        c.collider->SetEnabled(false);
    }
};

} // namespace

TEST_F(Physics3DTest, HingeHoldsTheBodyOnItsPivotAndOutlivesItsConnectedBody)
{
    auto& anchor = Make("Anchor", {0.0f, 3.0f, 0.0f});
    auto& anchorBody = anchor.AddComponent<Rigidbody>();
    anchorBody.SetIsKinematic(true);
    auto& bob = Make("Bob", {1.0f, 3.0f, 0.0f});
    bob.AddComponent<Rigidbody>();
    bob.AddComponent<SphereCollider>().SetRadius(0.2f);
    auto& hinge = bob.AddComponent<HingeJoint>();
    // The anchor is local to the bob: (1, 3) plus (-1, 0) puts the pivot at (0, 3), right on the
    // anchor body.
    hinge.SetAnchor({-1.0f, 0.0f, 0.0f});
    hinge.SetAxis({0.0f, 0.0f, 1.0f});
    hinge.SetConnectedBody(&anchorBody);
    float lowest = 3.0f;
    for (int i = 0; i < 40; ++i) {
        Steps(1);
        EXPECT_NEAR(Vector3::Distance(bob.transform().position(), {0.0f, 3.0f, 0.0f}), 1.0f, 0.03f) << i;
        lowest = std::min(lowest, bob.transform().position().y);
    }
    // The bob swings on a circle of radius 1 around y = 3, so its lowest possible point is y = 2.
    EXPECT_LT(lowest, 2.1f);
    EXPECT_NE(hinge.angle(), 0.0f);
    // Without its connected body the hinge holds on to the world where the pivot was.
    Runtime::Current().Destroy(anchor);
    for (int i = 0; i < 20; ++i) {
        Steps(1);
        EXPECT_NEAR(Vector3::Distance(bob.transform().position(), {0.0f, 3.0f, 0.0f}), 1.0f, 0.03f) << i;
    }
    EXPECT_EQ(hinge.connectedBody(), nullptr);
}

TEST_F(Physics3DTest, RaycastFindsTheTouchedChildColliderAndRespectsMasks)
{
    auto& body = Make("Body", {0.0f, 0.0f, 0.0f});
    body.AddComponent<Rigidbody>().SetIsKinematic(true);
    auto& child = GameObject::Create("Arm", &body.transform());
    child.transform().SetLocalPosition({3.0f, 0.0f, 0.0f});
    auto& arm = child.AddComponent<BoxCollider>();
    auto& wall = Make("Wall", {6.0f, 0.0f, 0.0f});
    wall.layer = 5;
    wall.AddComponent<BoxCollider>();

    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({-5.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, hit));
    EXPECT_EQ(hit.collider, &arm);
    EXPECT_EQ(hit.transform, &body.transform());
    // The arm is a unit box at x = 3, so its near face is at 2.5, which is 7.5 from the ray's
    // start at -5.
    EXPECT_NEAR(hit.distance, 7.5f, 1e-3f);
    EXPECT_NEAR(hit.normal.x, -1.0f, 1e-3f);
    // The mask lets only layer 5 through, so the ray passes the arm and reaches the wall.
    ASSERT_TRUE(Physics::Raycast({-5.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, hit, 100.0f, 1 << 5));
    EXPECT_EQ(hit.collider->name(), "Wall");
    // A reach of 5 ends at x = 0, short of the arm.
    EXPECT_FALSE(Physics::Raycast({-5.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, hit, 5.0f));
    EXPECT_FALSE(Physics::Raycast({-5.0f, 0.0f, 0.0f}, Vector3::zero(), hit));
}

TEST_F(Physics3DTest, ScriptsMayRearrangeTheWorldFromInsideMessages)
{
    Floor();
    auto& ball = Make("Ball", {0.0f, 1.0f, 0.0f});
    ball.AddComponent<Rigidbody>();
    ball.AddComponent<SphereCollider>().SetRadius(0.25f);
    auto& r = ball.AddComponent<Rearranger>();
    Steps(60);
    // The new sphere of radius 2 reaches into the floor, yet no second enter comes: the body is
    // kinematic now and the floor's collider is off.
    EXPECT_EQ(r.enters, 1);
    EXPECT_TRUE(ball.GetComponent<Rigidbody>()->isKinematic());
    auto* extra = GameObject::Find("Extra");
    ASSERT_NE(extra, nullptr);
    EXPECT_LT(extra->transform().position().y, 4.0f); // simulated: falls, the floor is off
}
