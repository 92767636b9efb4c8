/*
 * Runs small 2D scenes and checks which contact messages scripts receive, with what argument and
 * at what moment. Most tests build objects through the shared fixture, attach listeners that
 * append text lines to one log, run frames and then count exact lines. Loops over cases reuse one
 * world, so a pass has to remove its objects before the next begins. One test puts a script in the
 * scene that changes the world from its own callback. The last test does without the fixture and
 * compares the state hashes of two runs, each in its own app.
 */
#include "Physics2DFixture.h"

#include "engine/core/Runtime.h"
#include "engine/physics2d/PolygonCollider2D.h"

using namespace engine;

namespace {

// Picks the Rigidbody2D body type for a test object. None means the object gets a collider but no
// Rigidbody2D at all, which differs from a body set to Static.
enum class Side { None, Dynamic, Kinematic, Static };

// Destroys or rearranges the world from inside its messages.
class Vandal : public MonoBehaviour
{
public:
    // Selects the branch taken on a collision. A string that matches no branch, such as the empty
    // default, leaves the script only counting.
    std::string mode;
    int enters = 0;

protected:
    void OnCollisionEnter2D(const Collision2D& c) override
    {
        // Counted before the branches run, because one of them destroys the object this script
        // sits on and no member may be touched after that.
        ++enters;
        if (mode == "destroy-other")
            Runtime::Current().Destroy(*c.gameObject);
        else if (mode == "destroy-self-now")
            Runtime::Current().DestroyImmediate(gameObject());
        else if (mode == "deactivate-other")
            c.gameObject->SetActive(false);
        else if (mode == "rebuild") {
            // Changes the type of the body in contact, gives it a second collider and creates a
            // new body, all within one callback. The object must have a Rigidbody2D, as the
            // pointer is used without a test.
            GetComponent<Rigidbody2D>()->SetBodyType(RigidbodyType2D::Static);
            gameObject().AddComponent<CircleCollider2D>().SetRadius(1.0f);
            Ball("Spawned", {3.0f, 3.0f});
        }
    }

public:
    // Static and separate from the fixture's helper of the same name, which a component cannot
    // reach. It leaves the collider's radius at its default.
    static void Ball(const std::string& name, Vector2 at)
    {
        auto& go = GameObject::Create(name);
        go.transform().SetPosition({at.x, at.y, 0.0f});
        go.AddComponent<Rigidbody2D>();
        go.AddComponent<CircleCollider2D>();
    }
};

} // namespace

TEST_F(Physics2DTest, PairTableDecidesWhichMessagesArrive)
{
    const struct
    {
        Side a;
        bool aTrigger;
        Side b;
        bool bTrigger;
        const char* expected; // what A receives about B, or "" for nothing
    } cases[] = {
        {Side::Dynamic, false, Side::None, false, "A:CollisionEnter:B"},
        {Side::Dynamic, false, Side::Static, false, "A:CollisionEnter:B"},
        {Side::Dynamic, false, Side::Dynamic, false, "A:CollisionEnter:B"},
        {Side::Dynamic, false, Side::Kinematic, false, "A:CollisionEnter:B"},
        {Side::Kinematic, false, Side::None, false, ""},
        {Side::Kinematic, false, Side::Kinematic, false, ""},
        {Side::Kinematic, false, Side::None, true, ""}, // kinematic into a static trigger: nothing in 2D
        {Side::Dynamic, false, Side::None, true, "A:TriggerEnter:B"},
        {Side::Dynamic, true, Side::None, false, "A:TriggerEnter:B"},
        {Side::Dynamic, true, Side::Dynamic, true, "A:TriggerEnter:B"},
        {Side::None, false, Side::None, true, ""},
    };
    // Without gravity the objects stay where they are put, so a message can only come from the
    // overlap they start with.
    Physics2D::SetGravity({0.0f, 0.0f});
    float x = 0.0f;
    for (const auto& c : cases) {
        // Drops the lines of the previous case, including Exit lines written while its objects
        // were being destroyed.
        log.clear();
        // Builds one side of a pair at the current x. The body is added before the collider, and
        // the listener last, so the object is complete before the first step.
        auto setup = [&](const std::string& name, Side side, bool trigger, float dy) -> GameObject& {
            auto& go = Make(name, {x, dy});
            if (side != Side::None)
                go.AddComponent<Rigidbody2D>().SetBodyType(side == Side::Dynamic     ? RigidbodyType2D::Dynamic
                                                           : side == Side::Kinematic ? RigidbodyType2D::Kinematic
                                                                                     : RigidbodyType2D::Static);
            auto& box = go.AddComponent<BoxCollider2D>();
            box.SetIsTrigger(trigger);
            Listen(go);
            return go;
        };
        auto& a = setup("A", c.a, c.aTrigger, 0.0f);
        // B sits 0.5 above A, near enough for the default boxes to overlap from the start, so
        // neither has to move to make contact.
        auto& b = setup("B", c.b, c.bTrigger, 0.5f);
        Steps(2);
        const std::string expected = c.expected;
        int total = 0;
        for (const auto& line : log)
            total += line.rfind("A:", 0) == 0 && line.find("Enter") != std::string::npos;
        // An empty expectation demands that A gets no Enter line of either kind; otherwise the
        // exact line must occur once.
        if (expected.empty()) {
            EXPECT_EQ(total, 0) << "case at x=" << x << " got " << (log.empty() ? "" : log.front());
        } else {
            EXPECT_EQ(Count(expected), 1) << expected;
        }
        Runtime::Current().Destroy(a);
        Runtime::Current().Destroy(b);
        // Destroy takes effect during a frame, so one is run here to remove the pair before the
        // next case.
        Steps(1);
        x += 10.0f;
    }
}

TEST_F(Physics2DTest, CompoundChildAndBodyBothReceiveAndTheArgumentNamesTheOtherSide)
{
    auto& ground = Ground();
    ground.tag = "Floor";
    auto& groundLog = Listen(ground);
    auto& parent = Make("Parent", {0.0f, 1.5f});
    parent.tag = "Player";
    auto& body = parent.AddComponent<Rigidbody2D>();
    auto& parentLog = Listen(parent);
    parentLog.SetEnabled(false); // disabled scripts still get physics messages
    auto& child = GameObject::Create("Child", &parent.transform());
    child.tag = "Arm";
    child.transform().SetLocalPosition({0.0f, -0.5f, 0.0f});
    // The parent has no collider of its own. This box is the only shape of the parent's body, so a
    // contact has to reach both the child that owns the collider and the parent that owns the
    // body.
    auto& arm = child.AddComponent<BoxCollider2D>();
    arm.SetSize({0.5f, 0.5f});
    Listen(child);

    Steps(60);
    EXPECT_EQ(Count("Child:CollisionEnter:Ground"), 1);
    EXPECT_EQ(Count("Parent:CollisionEnter:Ground"), 1);
    // An ASSERT, because it leaves the test on failure and so keeps front() from being called on
    // an empty vector.
    ASSERT_EQ(Count("Ground:CollisionEnter:Parent"), 1);
    const Collision2D& c = groundLog.enters.front();
    // Seen from the ground, collider is the exact shape that was hit, on the child, while
    // gameObject and rigidbody belong to the parent. The "other" members describe the receiver,
    // whose rigidbody is null because the ground has none.
    EXPECT_EQ(c.collider, &arm);
    EXPECT_EQ(c.collider->tag(), "Arm");
    EXPECT_EQ(c.gameObject->tag, "Player");
    EXPECT_EQ(c.rigidbody, &body);
    EXPECT_EQ(c.otherRigidbody, nullptr);
    EXPECT_EQ(c.otherCollider, ground.GetComponent<BoxCollider2D>());
    EXPECT_EQ(arm.attachedRigidbody(), &body);
    ASSERT_GE(c.contactCount(), 1);
    EXPECT_NEAR(c.contacts[0].normal.y, -1.0f, 1e-3f); // from the body down into the ground
    EXPECT_LT(c.relativeVelocity.y, -1.0f);            // the other side (the body) was falling onto the ground
    // The parent's view of the same contact has the opposite sign: to it, the ground comes
    // upwards.
    EXPECT_GT(parentLog.enters.front().relativeVelocity.y, 1.0f);
}

TEST_F(Physics2DTest, StrokeBodyTouchingWithManyPiecesEntersOncePerColliderPair)
{
    Ground();
    auto& stroke = Make("Stroke", {0.0f, 1.0f});
    stroke.AddComponent<Rigidbody2D>();
    // A zig-zag strip: its outline is concave and decomposes into several pieces, which
    // land on the ground together.
    std::vector<Vector2> top, outline;
    // Gives 21 points from x = -2 to x = 2 in steps of 0.2, with y switching between 0 and 0.1.
    for (int i = 0; i <= 20; ++i)
        top.push_back({-2.0f + 0.2f * static_cast<float>(i), (i % 2) ? 0.1f : 0.0f});
    for (const auto& p : top)
        outline.push_back(p);
    // Returns along the same points 0.1 lower. Going backwards is what makes the 42 points a
    // closed strip; a second forward pass would make the outline cross itself.
    for (auto it = top.rbegin(); it != top.rend(); ++it)
        outline.push_back({it->x, it->y - 0.1f});
    stroke.AddComponent<PolygonCollider2D>().SetPoints(outline);
    Listen(stroke);
    Steps(100);
    EXPECT_EQ(Count("Stroke:CollisionEnter:Ground"), 1);
    // No Exit may appear either, so contacts of single pieces that come and go while the strip
    // settles must not show up as the pair separating.
    EXPECT_EQ(Count("Stroke:CollisionExit:Ground"), 0);
}

TEST_F(Physics2DTest, TouchingColliderLeavingTheWorldSendsExitAtOnce)
{
    const struct
    {
        const char* how;
        const char* expected;
    } cases[] = {
        {"disable ground collider", "Ball:CollisionExit:Ground"},
        {"deactivate ball", "Ground:CollisionExit:Ball"},
        {"destroy ball", "Ground:CollisionExit:Ball"},
    };
    for (const auto& c : cases) {
        log.clear();
        auto& ground = Ground();
        Listen(ground);
        // The ball's lower edge starts at 0.8 - 0.25 = 0.55 and the ground's top is at 0.5, so it
        // lands well within the 30 steps.
        auto& ball = Ball("Ball", {0.0f, 0.8f});
        Listen(ball);
        Steps(30);
        // An Exit only means something after an Enter, so a case that never touched stops the test
        // here.
        ASSERT_EQ(Count("Ball:CollisionEnter:Ground"), 1) << c.how;
        const std::string how = c.how;
        // Disabling and deactivating run no step before the count, so their Exit must be sent
        // during the call itself. Destroy works at the end of a frame's work, hence the single
        // step in the last branch.
        if (how == "disable ground collider")
            ground.GetComponent<BoxCollider2D>()->SetEnabled(false);
        else if (how == "deactivate ball")
            ball.SetActive(false);
        else {
            Runtime::Current().Destroy(ball);
            Steps(1);
        }
        EXPECT_EQ(Count(c.expected), 1) << how;
        Runtime::Current().Destroy(ground);
        // In the "destroy ball" case the object is already gone and the reference must not be used
        // again.
        if (how != "destroy ball")
            Runtime::Current().Destroy(ball);
        Steps(1);
    }
}

TEST_F(Physics2DTest, ScriptsMayRearrangeTheWorldFromInsideMessages)
{
    for (const char* mode : {"destroy-other", "destroy-self-now", "deactivate-other", "rebuild"}) {
        auto& ground = Ground();
        Listen(ground);
        auto& ball = Ball("Ball", {0.0f, 0.8f});
        auto& vandal = ball.AddComponent<Vandal>();
        vandal.mode = mode;
        // The script may destroy either object during the steps, after which the plain references
        // would dangle. The code below goes through these handles and tests them first.
        Ref<GameObject> keepBall(&ball), keepGround(&ground);
        Steps(40);
        if (keepBall) {
            EXPECT_EQ(keepBall->GetComponent<Vandal>()->enters, 1) << mode;
        }
        // "Spawned" is created only in the "rebuild" mode, so the lookup can come back null like
        // the two handles.
        for (auto* go : {keepBall.Get(), keepGround.Get(), GameObject::Find("Spawned")}) {
            if (go)
                Runtime::Current().Destroy(*go);
        }
        Steps(1);
    }
}

TEST(Physics2DDeterminism, SameStartGivesSameStateHash)
{
    auto run = [] {
        // Local to the lambda, so the first app is torn down before the second run builds its own.
        // The hash has to be taken while this app still exists.
        testing_support::HeadlessApp local{0.02f};
        auto& ground = GameObject::Create("Ground");
        ground.AddComponent<BoxCollider2D>().SetSize({20.0f, 1.0f});
        for (int i = 0; i < 12; ++i) {
            auto& go = GameObject::Create("Ball");
            // Three columns 0.1 apart, with each ball 0.6 above the last, from y = 1.0 to 7.6. The
            // diameter is 0.5, so none overlap at the start, but they collide as they pile up and
            // give the hash many contacts to depend on.
            go.transform().SetPosition({0.1f * static_cast<float>(i % 3), 1.0f + 0.6f * static_cast<float>(i), 0.0f});
            go.AddComponent<Rigidbody2D>();
            go.AddComponent<CircleCollider2D>().SetRadius(0.25f);
        }
        local.RunFrames(150);
        return Physics2D::StateHash();
    };
    const uint64_t first = run();
    EXPECT_EQ(run(), first);
}
