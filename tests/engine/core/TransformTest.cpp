/*
 * Checks transform arithmetic, parenting rules and change notices. Most tests build a small parent
 * and child hierarchy, set one side of a pose, local or world, and read the other. No frames are
 * run, so every result must be there as soon as the setter returns.
 */
#include "support/HeadlessApp.h"

#include <gtest/gtest.h>

using namespace engine;
using testing_support::HeadlessApp;

namespace {
void ExpectNear(const Vector3& a, const Vector3& b, const char* what)
{
    EXPECT_NEAR(a.x, b.x, 1e-4f) << what;
    EXPECT_NEAR(a.y, b.y, 1e-4f) << what;
    EXPECT_NEAR(a.z, b.z, 1e-4f) << what;
}
} // namespace

TEST(Transform, WorldPoseComposesThroughParents)
{
    HeadlessApp app;
    Transform& parent = GameObject::Create("p").transform();
    Transform& child = GameObject::Create("c", &parent).transform();
    parent.SetPosition({1, 2, 0});
    parent.SetEulerAngles({0, 0, 90});
    parent.SetLocalScale({2, 2, 2});
    child.SetLocalPosition({1, 0, 0});
    // The local point (1, 0, 0) is scaled to (2, 0, 0), turned 90 degrees about z to (0, 2, 0) and
    // moved by (1, 2, 0), giving (1, 4, 0).
    ExpectNear(child.position(), {1, 4, 0}, "position");
    ExpectNear(child.InverseTransformPoint(child.position()), {0, 0, 0}, "inverse");
    ExpectNear(child.eulerAngles(), {0, 0, 90}, "euler");
    child.SetPosition({0, 0, 0});
    // The same steps undone in reverse: the origin minus (1, 2, 0) is (-1, -2, 0), turned back by
    // 90 degrees (-2, 1, 0), and halved (-1, 0.5, 0).
    ExpectNear(child.localPosition(), {-1, 0.5f, 0}, "local from world");
}

TEST(Transform, SetParentKeepsOrKeepsNotTheWorldPose)
{
    HeadlessApp app;
    Transform& parent = GameObject::Create("p").transform();
    parent.SetPosition({5, 0, 0});
    Transform& a = GameObject::Create("a").transform();
    Transform& b = GameObject::Create("b").transform();
    a.SetPosition({1, 1, 0});
    b.SetPosition({1, 1, 0});
    // Keeping the world pose rewrites a's local position to (-4, 1, 0). For b the local (1, 1, 0)
    // stays, so its world position shifts by the parent's 5.
    a.SetParent(&parent, true);
    b.SetParent(&parent, false);
    ExpectNear(a.position(), {1, 1, 0}, "kept world");
    ExpectNear(b.position(), {6, 1, 0}, "kept local");
    EXPECT_EQ(a.GetSiblingIndex(), 0);
    b.SetAsFirstSibling();
    EXPECT_EQ(&parent.GetChild(0), &b);
}

TEST(Transform, EulerAnglesRoundTripInZxyOrder)
{
    const Vector3 cases[] = {{0, 0, 0}, {30, 0, 0}, {0, 45, 0}, {0, 0, 270}, {10, 20, 30}, {350, 100, 5}};
    for (const auto& e : cases) {
        Quaternion q = Quaternion::Euler(e);
        // Compares rotations and not angles, since different angle triples can describe the same
        // rotation.
        EXPECT_EQ(Quaternion::Euler(q.eulerAngles()), q) << e.x << "," << e.y << "," << e.z;
    }
    // Turning about z then x then y: a point on +x under (90, 90, 0) ends on -z... after y: check one.
    Vector3 v = Quaternion::Euler(0, 90, 0) * Vector3::right();
    ExpectNear(v, {0, 0, -1}, "y turn");
}

TEST(Transform, ParentingUnderOwnDescendantIsRefused)
{
    HeadlessApp app;
    LogCapture capture;
    Transform& a = GameObject::Create("a").transform();
    Transform& b = GameObject::Create("b", &a).transform();
    // Accepting this would make a its own ancestor and close a loop in the hierarchy, so a must
    // stay a root.
    a.SetParent(&b);
    EXPECT_EQ(a.parent(), nullptr);
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "descendant"));
}

TEST(Transform, WatchersHearOwnChangesAndMayLeaveFromInsideANotice)
{
    HeadlessApp app;
    struct Watcher final : TransformWatcher
    {
        std::vector<std::string> heard;
        bool leave = false;
        void OnTransformChanged(Transform& t, bool reparented) override
        {
            heard.push_back(t.name() + (reparented ? " reparented" : " changed"));
            if (leave)
                t.Unwatch(*this);
        }
    };
    Transform& parent = GameObject::Create("p").transform();
    Transform& child = GameObject::Create("c", &parent).transform();
    Watcher a, b, c;
    child.Watch(a);
    child.Watch(b);
    child.Watch(c);
    // Sits between the other two, so its leaving during the first notice would show if c were
    // skipped. It hears that one notice and no more.
    b.leave = true;
    parent.SetPosition({1, 0, 0}); // an ancestor: not the child's own change
    child.SetLocalScale({2, 2, 2});
    child.SetParent(nullptr);
    child.Unwatch(a);
    child.SetLocalPosition({0, 1, 0});
    EXPECT_EQ(a.heard, (std::vector<std::string>{"c changed", "c reparented"}));
    EXPECT_EQ(b.heard, std::vector<std::string>{"c changed"});
    EXPECT_EQ(c.heard, (std::vector<std::string>{"c changed", "c reparented", "c changed"}));
}
