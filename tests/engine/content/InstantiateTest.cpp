/*
 * Copies templates and live objects with Instantiate and checks what the copy shares with its
 * original and what it owns. References into the copied tree are moved to the matching object of
 * the copy, while references that lead out of it keep their target. Awake and OnEnable run inside
 * the call, but only once the whole tree is built, and inactive objects wait until they are
 * activated. The remaining tests cover placement under a parent, copying by component, components
 * that cannot be copied, and loading again after a runtime has ended.
 */
#include "ContentTestTypes.h"

#include "engine/content/Instantiate.h"
#include "engine/core/ObjectApi.h"

#include <gtest/gtest.h>

using namespace content_test;

namespace {
// Finds a descendant by its names joined with slashes, such as "Enemies/Enemy (1)". The path has
// to exist, since the result is dereferenced; the expectation adds the path to the failure text.
GameObject& Child(GameObject& root, const char* path)
{
    Transform* t = root.transform().Find(path);
    EXPECT_NE(t, nullptr) << path;
    return t->gameObject();
}
} // namespace

TEST(Instantiate, ReferencesInsideTheCopyPointAtTheCopyAndOutsideOnesStay)
{
    ContentFixture f;
    GameObject* level = Resources::Load<GameObject>("Level/Level 1");
    ASSERT_NE(level, nullptr);
    GameObject* copy = Instantiate(level);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->name, "Level 1(Clone)");
    EXPECT_NE(copy->sceneHandle(), GameObject::kNoScene);
    EXPECT_EQ(copy->tag, "Level");
    EXPECT_EQ(copy->transform().position(), Vector3(1, 2, 0));

    auto* controller = copy->GetComponent<TestController>();
    auto* e1 = Child(*copy, "Enemies/Enemy (1)").GetComponent<TestEnemy>();
    auto* e2 = Child(*copy, "Enemies/Enemy (2)").GetComponent<TestEnemy>();
    ASSERT_TRUE(controller && e1 && e2);
    // These references point at a component, at siblings in both directions, into a list and at a
    // transform. Each is compared with the object found by path in the copy, so one still leading
    // to the template would fail.
    EXPECT_EQ(e1->controller.Get(), controller);
    EXPECT_EQ(e1->buddy.Get(), e2);
    EXPECT_EQ(e2->buddy.Get(), e1);
    EXPECT_EQ(e1->buddies.at(0).Get(), e2);
    EXPECT_EQ(e1->home.Get(), &Child(*copy, "Enemies").transform());
    EXPECT_EQ(e1->speed, 1.5f);
    EXPECT_EQ(e1->tint, Color::red());
    EXPECT_FALSE(e2->enabled());
    EXPECT_EQ(Child(*copy, "Enemies/Enemy (1)").transform().localRotation(), Quaternion::Euler(0, 0, 90));
    // Outside the copied tree: the other template and the shared configuration stay as they are.
    EXPECT_EQ(controller->spark.Get(), Resources::Load<GameObject>("Fx/Spark"));
    EXPECT_EQ(controller->config, level->GetComponent<TestController>()->config);

    // Copying a live object: references into its own tree move, references out of it stay.
    GameObject* again = Instantiate(&Child(*copy, "Enemies"));
    // Only the "Enemies" branch is copied this time. The two enemies lie within it, so buddy moves
    // to the new pair, but the controller is on the level root above it and remains the one of the
    // first copy.
    ASSERT_NE(again, nullptr);
    auto* a1 = Child(*again, "Enemy (1)").GetComponent<TestEnemy>();
    EXPECT_EQ(a1->buddy.Get(), Child(*again, "Enemy (2)").GetComponent<TestEnemy>());
    EXPECT_EQ(a1->controller.Get(), controller) << "the controller is not part of the copied tree";
    // Without a parent argument the new branch is a root of its own, yet it stands where the
    // original branch stands in the world.
    EXPECT_EQ(again->transform().position(), Child(*copy, "Enemies").transform().position());
}

TEST(Instantiate, AwakeAndOnEnableRunInsideTheCallAfterTheWholeCopyExists)
{
    ContentFixture f;
    GameObject* level = Resources::Load<GameObject>("Level/Level 1");
    ASSERT_NE(level, nullptr);
    EXPECT_TRUE(Events().empty());
    GameObject* copy = Instantiate(level);
    // Enemy (2) is inactive in the template: nothing of it wakes.
    EXPECT_EQ(Events(), (std::vector<std::string>{"Awake Level 1(Clone)", "OnEnable Level 1(Clone)", "Awake Enemy (1)",
                                                  "OnEnable Enemy (1)", "Awake Trail", "OnEnable Trail", "Awake Glow",
                                                  "OnEnable Glow"}));
    auto* e1 = Child(*copy, "Enemies/Enemy (1)").GetComponent<TestEnemy>();
    // The buddy is Enemy (2), which never woke here. Its reference was nevertheless set when Enemy
    // (1) ran Awake, so wiring does not depend on waking.
    EXPECT_TRUE(e1->buddyExistedAtAwake);

    Events().clear();
    GameObject& two = Child(*copy, "Enemies/Enemy (2)");
    two.SetActive(true);
    // Its TestEnemy is disabled in the template: Awake only.
    EXPECT_EQ(Events(), (std::vector<std::string>{"Awake Enemy (2)"}));
}

TEST(Instantiate, InactiveTemplateWakesOnlyWhenActivated)
{
    ContentFixture f;
    GameObject& original = f.runtime.CreateTemplateObject("Sleeper", nullptr);
    original.AddComponent<TestController>();
    // The copy takes over the template's own active flag, which is what keeps Awake from running
    // inside Instantiate.
    original.SetActive(false);
    GameObject* copy = Instantiate(&original);
    ASSERT_NE(copy, nullptr);
    EXPECT_FALSE(copy->activeSelf());
    EXPECT_TRUE(Events().empty());
    copy->SetActive(true);
    EXPECT_EQ(Events(), (std::vector<std::string>{"Awake Sleeper(Clone)", "OnEnable Sleeper(Clone)"}));
}

TEST(Instantiate, PlacesTheCopyUnderAParentOrAtAPose)
{
    ContentFixture f;
    GameObject& original = f.runtime.CreateTemplateObject("Thing", nullptr);
    original.transform().SetLocalPosition({1, 0, 0});
    GameObject& holder = GameObject::Create("Holder");
    holder.transform().SetPosition({10, 0, 0});

    // The holder stands at x = 10 and the original has a local x of 1, so keeping the local pose
    // gives 10 + 1 = 11 in the world.
    GameObject* local = Instantiate(&original, &holder.transform());
    EXPECT_EQ(local->transform().parent(), &holder.transform());
    EXPECT_EQ(local->transform().position(), Vector3(11, 0, 0)) << "the local pose applies under the parent";

    // With true the world position is kept instead: x stays 1, which means a local x of -9 under
    // the holder.
    GameObject* world = Instantiate(&original, &holder.transform(), true);
    EXPECT_EQ(world->transform().position(), Vector3(1, 0, 0)) << "the world pose stays";

    // The position and rotation given here are world values, so the holder's offset of 10 is not
    // added.
    GameObject* placed = Instantiate(&original, Vector3(0, 4, 0), Quaternion::Euler(0, 0, 45), &holder.transform());
    EXPECT_EQ(placed->transform().position(), Vector3(0, 4, 0));
    EXPECT_EQ(placed->transform().rotation(), Quaternion::Euler(0, 0, 45));

    // Copying under one's own object does not copy the copy.
    GameObject* nested = Instantiate(&holder, &holder.transform());
    // The holder had three children when the copy began: local, world and placed. The copy becomes
    // the fourth child of the holder, and a count of 4 here would mean it had been copied into
    // itself.
    EXPECT_EQ(nested->transform().childCount(), 3);
}

TEST(Instantiate, ComponentOverloadReturnsTheCopysComponent)
{
    ContentFixture f;
    auto* enemy = Resources::Load<TestEnemy>("Fx/Spark");
    ASSERT_NE(enemy, nullptr);
    // The whole object is copied along with its children, as the "Glow" lookup below shows, and
    // the call returns the component of the copy that matches the one passed in.
    TestEnemy* copy = Instantiate(enemy);
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, enemy);
    EXPECT_EQ(copy->speed, 9.0f);
    EXPECT_EQ(copy->controller.Get(), Child(copy->gameObject(), "Glow").GetComponent<TestController>());
}

TEST(Instantiate, UnregisteredComponentIsLeftOutWithOneErrorAndNullIsRefused)
{
    ContentFixture f;
    LogCapture log;
    GameObject& original = f.runtime.CreateTemplateObject("Odd", nullptr);
    original.AddComponent<Unregistered>();
    original.AddComponent<TestController>();
    GameObject* first = Instantiate(&original);
    GameObject* second = Instantiate(&original);
    EXPECT_EQ(first->GetComponent<Unregistered>(), nullptr);
    EXPECT_NE(second->GetComponent<TestController>(), nullptr);
    // Two copies are made but the message may appear only once. The other component of the object
    // is still copied.
    EXPECT_EQ(log.Count("Unregistered' (on 'Odd') is not registered"), 1);

    EXPECT_EQ(Instantiate(static_cast<GameObject*>(nullptr)), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Instantiate: the object to instantiate is null"));
}

TEST(Instantiate, DestroyedTemplateReloadsInTheNextRuntime)
{
    GameObject* first = nullptr;
    {
        // Leaving this scope unloads the resources and ends the runtime that owned the first
        // template. The next load has to build a new object and not return the dead one. The two
        // pointers are not compared, since a new object may land at the old address.
        ContentFixture f;
        first = Resources::Load<GameObject>("Fx/Spark");
        ASSERT_NE(first, nullptr);
    }
    ContentFixture f;
    Resources::SetContentRoot(Fixtures("good"));
    GameObject* second = Resources::Load<GameObject>("Fx/Spark");
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(second->IsAlive());
}
