/*
 * Checks which collision and trigger messages 3D physics sends, to which objects and how often,
 * and that the world copes when objects leave it, are destroyed inside a message, change layers or
 * fall asleep. Most tests attach a log with the fixture's Listen, run fixed steps, then count
 * entries such as "A:TriggerEnter:B" or read the Collision copies the log kept. The determinism
 * test works without the fixture: it builds the same scene in an app of its own for each run and
 * compares state hashes.
 */
#include "Physics3DFixture.h"

#include "engine/physics3d/PhysicsWorld3D.h"

using namespace engine;

namespace {

// How a test object takes part: Static gets colliders but no Rigidbody, the other two get a
// Rigidbody with its kinematic flag set to match.
enum class Side { Static, Dynamic, Kinematic };

// Destroys both partners of a collision from inside the message about it, the other object first
// and then its own.
class Destroyer : public MonoBehaviour
{
public:
    int enters = 0;

protected:
    void OnCollisionEnter(const Collision& c) override
    {
        ++enters;
        Runtime::Current().Destroy(*c.gameObject);
        Runtime::Current().Destroy(gameObject());
    }
};

} // namespace

// Every row overlaps two boxes, A and B, from the first step, so only the body kinds and trigger
// flags decide what A hears. B's messages are logged but not checked.
TEST_F(Physics3DTest, PairTableDecidesWhichMessagesArrive)
{
    const struct
    {
        Side a;
        bool aTrigger;
        Side b;
        bool bTrigger;
        const char* expected; // what A hears about B; "" for nothing
    } cases[] = {
        {Side::Dynamic, false, Side::Static, false, "A:CollisionEnter:B"},
        {Side::Dynamic, false, Side::Dynamic, false, "A:CollisionEnter:B"},
        {Side::Dynamic, false, Side::Kinematic, false, "A:CollisionEnter:B"},
        {Side::Kinematic, false, Side::Static, false, ""},
        {Side::Kinematic, false, Side::Kinematic, false, ""},
        {Side::Static, false, Side::Static, true, ""},
        {Side::Static, false, Side::Kinematic, true, "A:TriggerEnter:B"},
        {Side::Kinematic, false, Side::Static, true, "A:TriggerEnter:B"}, // unlike 2D
        {Side::Kinematic, false, Side::Kinematic, true, "A:TriggerEnter:B"},
        {Side::Dynamic, false, Side::Static, true, "A:TriggerEnter:B"},
        {Side::Dynamic, true, Side::Dynamic, true, "A:TriggerEnter:B"},
        {Side::Static, true, Side::Kinematic, true, "A:TriggerEnter:B"},
    };
    // Without gravity the dynamic bodies do not fall away from their partners.
    Physics::SetGravity(Vector3::zero());
    float x = 0.0f;
    for (const auto& c : cases) {
        log.clear();
        auto setup = [&](const std::string& name, Side side, bool trigger, float dy) -> GameObject& {
            auto& go = Make(name, {x, dy, 0.0f});
            if (side != Side::Static)
                go.AddComponent<Rigidbody>().SetIsKinematic(side == Side::Kinematic);
            go.AddComponent<BoxCollider>().SetIsTrigger(trigger);
            Listen(go);
            return go;
        };
        auto& a = setup("A", c.a, c.aTrigger, 0.0f);
        // Unit boxes with centers 0.5 apart overlap by half.
        auto& b = setup("B", c.b, c.bTrigger, 0.5f);
        Steps(2);
        const std::string expected = c.expected;
        // Counts any Enter that A heard, collision or trigger, so a row expecting nothing also
        // fails on a message of the wrong kind.
        const int enters = static_cast<int>(std::count_if(log.begin(), log.end(), [](const std::string& l) {
            return l.rfind("A:", 0) == 0 && l.find("Enter") != std::string::npos;
        }));
        if (expected.empty()) {
            EXPECT_EQ(enters, 0) << "case at x=" << x;
        } else {
            EXPECT_EQ(Count(expected), 1) << expected << " at x=" << x;
        }
        // Clears the pair away and lets a step pass before the next row, which also starts 10
        // units further on.
        Runtime::Current().Destroy(a);
        Runtime::Current().Destroy(b);
        Steps(1);
        x += 10.0f;
    }
}

TEST_F(Physics3DTest, ChildColliderHitReportsToTheBodyAndNamesTheTouchedChild)
{
    // The slab's top is at y = 0. The child sphere's lowest point starts at 2 - 0.5 - 0.25 = 1.25,
    // so the body is falling at speed when it lands.
    auto& wall = Floor("Wall");
    wall.tag = "Ground";
    auto& wallLog = Listen(wall);
    auto& body = Make("Body", {0.0f, 2.0f, 0.0f});
    body.tag = "Player";
    auto& rb = body.AddComponent<Rigidbody>();
    auto& bodyLog = Listen(body);
    bodyLog.SetEnabled(false); // disabled scripts still hear physics
    auto& child = GameObject::Create("Dot", &body.transform());
    child.tag = "Dot";
    child.transform().SetLocalPosition({0.0f, -0.5f, 0.0f});
    auto& dot = child.AddComponent<SphereCollider>();
    dot.SetRadius(0.25f);
    Listen(child);

    Steps(60);
    EXPECT_EQ(Count("Body:CollisionEnter:Wall"), 1);
    EXPECT_EQ(Count("Dot:CollisionEnter:Wall"), 0); // child collider objects get nothing
    ASSERT_EQ(Count("Wall:CollisionEnter:Body"), 1);
    const Collision& c = wallLog.enters.front();
    // The wall's Collision names the touched child as collider, but the body that owns it as
    // gameObject and rigidbody.
    EXPECT_EQ(c.collider, &dot);
    EXPECT_EQ(c.collider->tag(), "Dot");
    EXPECT_EQ(c.gameObject->tag, "Player");
    EXPECT_EQ(c.rigidbody, &rb);
    ASSERT_GE(c.contactCount(), 1);
    // Each side gets the normal pointing toward itself: down for the wall here, up for the body
    // below.
    EXPECT_NEAR(c.contacts[0].normal.y, -1.0f, 1e-3f);
    const Collision& mine = bodyLog.enters.front();
    EXPECT_EQ(mine.gameObject->tag, "Ground");
    EXPECT_EQ(mine.thisCollider, &dot);
    EXPECT_NEAR(mine.contacts[0].normal.y, 1.0f, 1e-3f);
    EXPECT_GT(mine.relativeVelocity.y, 1.0f); // the ground rushing up at the falling body
}

TEST_F(Physics3DTest, TriggerMessagesReachTriggerObjectItsBodyAndTheOtherBody)
{
    auto& zone = Make("Zone", {0.0f, 0.0f, 0.0f});
    zone.AddComponent<Rigidbody>().SetIsKinematic(true);
    Listen(zone);
    auto& sensor = GameObject::Create("Sensor", &zone.transform());
    sensor.AddComponent<BoxCollider>().SetIsTrigger(true);
    Listen(sensor);
    auto& ball = Make("Ball", {0.0f, 3.0f, 0.0f});
    ball.AddComponent<Rigidbody>();
    Listen(ball);
    auto& ballChild = GameObject::Create("BallSkin", &ball.transform());
    ballChild.AddComponent<SphereCollider>().SetRadius(0.2f);
    Listen(ballChild);

    Steps(60);
    // The trigger side is heard on the sensor's own object and on its parent body. The other side
    // is heard on the ball's body only, not on the child that carries the collider. Entries name
    // the collider's object, hence BallSkin and not Ball.
    EXPECT_EQ(Count("Sensor:TriggerEnter:BallSkin"), 1);
    EXPECT_EQ(Count("Zone:TriggerEnter:BallSkin"), 1);
    EXPECT_EQ(Count("Ball:TriggerEnter:Sensor"), 1);
    EXPECT_EQ(Count("BallSkin:TriggerEnter:Sensor"), 0);
    EXPECT_EQ(Count("Ball:TriggerExit:Sensor"), 1); // fell through and out
}

TEST_F(Physics3DTest, CompoundEntersOncePerTouchingChildFirstToucherFirst)
{
    auto& floor = Floor();
    Listen(floor);
    auto& body = Make("Stroke", {0.0f, 1.0f, 0.0f});
    body.transform().SetEulerAngles({0.0f, 0.0f, 10.0f}); // right end higher: the left dot lands first
    body.AddComponent<Rigidbody>().SetConstraints(56);
    auto& strokeLog = Listen(body);
    std::vector<Collider*> dots;
    for (int i = 0; i < 3; ++i) {
        auto& d = GameObject::Create("Dot" + std::to_string(i), &body.transform());
        // Tilted by 10 degrees, the dots start at heights of about 0.83, 1.0 and 1.17, so they
        // touch down one after another.
        d.transform().SetLocalPosition({-1.0f + static_cast<float>(i), 0.0f, 0.0f});
        auto& cap = d.AddComponent<CapsuleCollider>();
        cap.SetRadius(0.15f);
        cap.SetHeight(2.0f);
        cap.SetDirection(2);
        dots.push_back(&cap);
    }
    Steps(150);
    // Enters are counted per child collider, not per pair of bodies: three dots on one floor give
    // three messages to each side.
    EXPECT_EQ(Count("Stroke:CollisionEnter:Floor"), 3);
    EXPECT_EQ(Count("Floor:CollisionEnter:Stroke"), 3);
    ASSERT_EQ(strokeLog.enters.size(), 3u);
    EXPECT_EQ(strokeLog.enters[0].thisCollider, dots[0]);
    EXPECT_EQ(Count("Stroke:CollisionExit:Floor"), 0);
}

TEST_F(Physics3DTest, LeavingTheWorldSendsNoExitAndLeavesNothingStale)
{
    auto& floor = Floor();
    Listen(floor);
    auto& box = Make("Box", {0.0f, 0.6f, 0.0f});
    box.AddComponent<Rigidbody>();
    box.AddComponent<BoxCollider>();
    Listen(box);
    Steps(30);
    ASSERT_EQ(Count("Floor:CollisionEnter:Box"), 1);
    // Leaving by deactivation must not send the floor an exit, and neither must the destruction
    // further down; the zero count at the end covers both.
    box.SetActive(false);
    Steps(5);
    // Coming back counts as a new contact, which makes the second of the two enters expected
    // below.
    box.SetActive(true);
    Steps(5);
    Runtime::Current().Destroy(box);
    Steps(5);
    EXPECT_EQ(Count("Floor:CollisionExit:Box"), 0);
    EXPECT_EQ(Count("Floor:CollisionEnter:Box"), 2);
}

TEST_F(Physics3DTest, DestroyingBothSidesFromInsideAMessageIsSafe)
{
    auto& floor = Floor();
    Listen(floor);
    auto& box = Make("Box", {0.0f, 2.0f, 0.0f});
    box.AddComponent<Rigidbody>();
    box.AddComponent<SphereCollider>();
    auto& d = box.AddComponent<Destroyer>();
    // The handle turns false once its target is destroyed, so it can still be asked after the box
    // is gone, where a plain pointer could not.
    Ref<Destroyer> handle(&d);
    // Enough steps to land and then go on stepping a world that has lost both objects.
    Steps(80);
    EXPECT_FALSE(handle);
    EXPECT_EQ(GameObject::Find("Floor"), nullptr);
}

TEST_F(Physics3DTest, LayerMatrixChangeReachesSleepingBodies)
{
    auto& floor = Floor();
    floor.layer = 8;
    auto& box = Make("Box", {0.0f, 0.5f, 0.0f});
    box.layer = 9;
    auto& rb = box.AddComponent<Rigidbody>();
    box.AddComponent<BoxCollider>();
    Steps(120);
    // The box must be asleep before the matrix changes, or the test would not show that the change
    // wakes it.
    ASSERT_TRUE(rb.IsSleeping());
    // Set as (9, 8) and read back as (8, 9): the order of the layers does not matter.
    Physics::IgnoreLayerCollision(9, 8);
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(8, 9));
    Steps(30);
    EXPECT_LT(box.transform().position().y, -0.5f);
}

// A plain TEST, so no fixture app lives beside the one each run creates.
TEST(Physics3DDeterminism, SameStartGivesSameStateHash)
{
    auto run = [] {
        testing_support::HeadlessApp local{0.02f};
        auto& floor = GameObject::Create("Floor");
        floor.transform().SetPosition({0.0f, -0.5f, 0.0f});
        floor.AddComponent<BoxCollider>().SetSize({20.0f, 1.0f, 20.0f});
        for (int i = 0; i < 10; ++i) {
            auto& go = GameObject::Create("Box");
            // The x offsets cycle through 0, 0.2 and 0.4, so the boxes land unevenly on each other
            // and the hash covers many contacts.
            go.transform().SetPosition({0.2f * static_cast<float>(i % 3), 1.0f + 1.1f * static_cast<float>(i), 0.0f});
            go.AddComponent<Rigidbody>();
            go.AddComponent<BoxCollider>();
        }
        local.RunFrames(150);
        // The hash is taken before the local app is torn down on return.
        return Physics::StateHash();
    };
    const uint64_t first = run();
    EXPECT_EQ(run(), first);
    PhysicsWorld3D::Prepare();
    EXPECT_EQ(run(), first) << "a world on Bullet pieces made ahead steps as a fresh one";
}

TEST_F(Physics3DTest, BodyFallingAsleepInsideATriggerStaysInside)
{
    Floor();
    auto& zone = Make("Zone", {0.0f, 0.5f, 0.0f});
    zone.AddComponent<BoxCollider>().SetIsTrigger(true);
    Listen(zone);
    auto& box = Make("Box", {0.0f, 0.6f, 0.0f});
    auto& rb = box.AddComponent<Rigidbody>();
    box.AddComponent<BoxCollider>().SetSize({0.5f, 0.5f, 0.5f});
    // The zone spans y from 0 to 1 and the box comes to rest at about 0.25, well inside. Falling
    // asleep there must look neither like leaving nor like entering again.
    Steps(200);
    ASSERT_TRUE(rb.IsSleeping());
    EXPECT_EQ(Count("Zone:TriggerEnter:Box"), 1);
    EXPECT_EQ(Count("Zone:TriggerExit:Box"), 0);
}
