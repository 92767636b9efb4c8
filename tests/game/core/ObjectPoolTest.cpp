/*
 * Takes the object pool through its cycle on a headless app: fill from a template, spawn, recycle
 * and spawn again, then the cases where the pool is dry, absent or holds a destroyed copy. The
 * last two tests reach the same pool through a ControlPool component, whose list ties a pool type
 * to a size and a template. Both classes are used through static state that outlasts a single
 * test, so the fixture resets them before and after; without that, the exact counts would depend
 * on the test that ran earlier.
 */
#include "game/core/ObjectPool.h"
#include "game/core/ControlPool.h"

#include "support/HeadlessApp.h"

#include "engine/core/ObjectApi.h"
#include "engine/reflect/TypeRegistry.h"

#include <gtest/gtest.h>

namespace {
// Counts its wake-ups, to tell pooled copies from fresh ones.
class Wakes final : public engine::MonoBehaviour
{
public:
    int awake = 0;
    int enabled = 0;

protected:
    void Awake() override { ++awake; }
    void OnEnable() override { ++enabled; }
};

// The members are initialised in declaration order before SetUp runs. app has to stay first,
// because the template comes from its runtime, and it is still alive when TearDown resets the
// pools.
class ObjectPoolTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ObjectPool::Reset();
        ControlPool::Reset();
        engine::TypeRegistry::Register<Wakes>("Wakes"); // only registered components are copied
        prefab.AddComponent<Wakes>();
    }
    void TearDown() override
    {
        ObjectPool::Reset();
        ControlPool::Reset();
    }

    testing_support::HeadlessApp app;
    engine::GameObject& prefab = app.runtime.CreateTemplateObject("Dot", nullptr);
    engine::GameObject& body = engine::GameObject::Create("Body");
};
} // namespace

TEST_F(ObjectPoolTest, SpawnHandsOutPooledCopiesAndRecycleTakesThemBack)
{
    ObjectPool::CreatePool(&prefab, 3);
    ObjectPool::CreatePool(&prefab, 5); // once per template
    // Stays at 3, neither 5 nor 8: the second size is ignored once the template has a pool.
    EXPECT_EQ(ObjectPool::CountPooled(&prefab), 3);
    EXPECT_TRUE(prefab.activeSelf()); // restored after copying

    body.transform().SetPosition({4, 0, 0});
    engine::GameObject* dot = ObjectPool::Spawn(&prefab, &body.transform());
    ASSERT_NE(dot, nullptr);
    EXPECT_TRUE(dot->activeInHierarchy());
    EXPECT_EQ(dot->transform().parent(), &body.transform());
    // Body stands at x = 4, so a local position of zero means the copy sits on its parent and not
    // at the world origin.
    EXPECT_EQ(dot->transform().localPosition(), engine::Vector3::zero());
    EXPECT_TRUE(ObjectPool::IsSpawned(dot));
    EXPECT_EQ(ObjectPool::CountPooled(&prefab), 2);
    EXPECT_EQ(dot->GetComponent<Wakes>()->awake, 1);

    // Moves the copy off zero, so that the position check after the second spawn passes only if
    // the pool has placed it again.
    dot->transform().SetLocalPosition({1, 1, 0});
    ObjectPool::Recycle(dot);
    EXPECT_FALSE(dot->activeSelf());
    EXPECT_FALSE(ObjectPool::IsSpawned(dot));
    EXPECT_EQ(dot->transform().parent(), &ObjectPool::Instance()->transform());
    EXPECT_EQ(ObjectPool::CountPooled(&prefab), 3);

    engine::GameObject* again = ObjectPool::Spawn(&prefab, &body.transform());
    EXPECT_EQ(again, dot); // the same instance comes back, placed afresh and woken only once
    EXPECT_EQ(again->transform().localPosition(), engine::Vector3::zero());
    EXPECT_EQ(again->GetComponent<Wakes>()->awake, 1);
    // Two spawns give two enables. A copy that had been active while the pool was filled would
    // show one more.
    EXPECT_EQ(again->GetComponent<Wakes>()->enabled, 2);
}

TEST_F(ObjectPoolTest, SpawnMakesNewInstancesWhenThePoolRunsDryOrIsMissing)
{
    ObjectPool::CreatePool(&prefab, 1);
    engine::GameObject* first = ObjectPool::Spawn(&prefab, &body.transform());
    // The pool of one is already empty here, so this call has to make an instance of its own, and
    // it must count as spawned like the first.
    engine::GameObject* second = ObjectPool::Spawn(&prefab, &body.transform());
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);
    EXPECT_TRUE(ObjectPool::IsSpawned(second));

    engine::GameObject& other = app.runtime.CreateTemplateObject("Crash", nullptr);
    engine::GameObject* unpooled = ObjectPool::Spawn(&other, nullptr);
    ASSERT_NE(unpooled, nullptr);
    EXPECT_TRUE(ObjectPool::IsSpawned(unpooled));
    // The unpooled copy still knows its template, so recycling keeps it instead of destroying it
    // as it does a stranger.
    ObjectPool::Recycle(unpooled); // its template gets a pool now
    EXPECT_EQ(ObjectPool::CountPooled(&other), 1);
}

TEST_F(ObjectPoolTest, RecyclingAnObjectThatDidNotComeFromThePoolDestroysIt)
{
    ObjectPool::CreatePool(&prefab, 1);
    engine::GameObject& stranger = engine::GameObject::Create("Stranger");
    // The handle compares equal to null once the object is gone, where a raw pointer would dangle.
    const engine::Ref<engine::GameObject> handle = &stranger;
    ObjectPool::Recycle(&stranger);
    // Destruction takes effect as the frame runs, so the handle is checked only afterwards.
    app.RunFrames(1);
    EXPECT_EQ(handle, nullptr);
    EXPECT_EQ(ObjectPool::CountPooled(&prefab), 1);
    ObjectPool::Recycle(nullptr);
}

TEST_F(ObjectPoolTest, APooledCopyDestroyedBehindThePoolsBackIsNeverHandedOut)
{
    ObjectPool::CreatePool(&prefab, 1);
    engine::GameObject* dot = ObjectPool::Spawn(&prefab, nullptr);
    ObjectPool::Recycle(dot);
    // The recycled copy is still listed in the pool when it is destroyed directly. After the frame
    // dot must not be dereferenced, so the checks look only at the next spawn's result.
    engine::Destroy(dot);
    app.RunFrames(1);
    engine::GameObject* fresh = ObjectPool::Spawn(&prefab, nullptr);
    ASSERT_NE(fresh, nullptr);
    EXPECT_TRUE(fresh->activeInHierarchy());
}

TEST_F(ObjectPoolTest, ControlPoolFallsBackToTheFirstEntry)
{
    engine::GameObject& crash = app.runtime.CreateTemplateObject("Crash", nullptr);
    engine::GameObject& holder = engine::GameObject::Create("ControlPool");
    auto& pools = holder.AddComponent<ControlPool>();
    // The order matters: CRASH stands first and is therefore the entry that an unlisted type falls
    // back to.
    pools.listPool = {ItemPool(POOL_TYPE::CRASH, 2, &crash), ItemPool(POOL_TYPE::DOT, 4, &prefab)};
    app.RunFrames(1); // Start fills the pools
    EXPECT_EQ(ObjectPool::CountPooled(&crash), 2);
    EXPECT_EQ(ObjectPool::CountPooled(&prefab), 4);

    engine::GameObject* dot = pools.CreatePoolByType(&body, POOL_TYPE::DOT);
    ASSERT_NE(dot, nullptr);
    EXPECT_NE(dot->GetComponent<Wakes>(), nullptr);
    EXPECT_EQ(ObjectPool::CountPooled(&prefab), 3);

    engine::Transform* egg = pools.CreatePoolByType(&body.transform(), POOL_TYPE::CRASH_EGG); // no such entry
    ASSERT_NE(egg, nullptr);
    // The egg came out of the CRASH pool, which drops from 2 to 1, while the DOT pool stays at 3.
    EXPECT_EQ(ObjectPool::CountPooled(&crash), 1);
    EXPECT_TRUE(egg->gameObject().activeInHierarchy());

    // Removal goes by the template the copy was made from, not by the type asked for, so the egg
    // returns to the CRASH pool.
    pools.Remove(egg);
    pools.Remove(dot);
    EXPECT_EQ(ObjectPool::CountPooled(&crash), 2);
    EXPECT_EQ(ObjectPool::CountPooled(&prefab), 4);
}

TEST_F(ObjectPoolTest, ControlPoolWithoutEntriesSpawnsNothingAndSaysSo)
{
    // Has to exist before the call below, or the error would be logged with nothing capturing it.
    engine::LogCapture log;
    auto& pools = engine::GameObject::Create("ControlPool").AddComponent<ControlPool>();
    EXPECT_EQ(pools.CreatePoolByType(&body, POOL_TYPE::DOT), nullptr);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "listPool is empty"));
}
