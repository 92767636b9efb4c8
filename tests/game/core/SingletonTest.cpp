/*
 * Follows a singleton's instance through its life: found in the scene, created on demand, replaced
 * after destruction, and refused after an explicit Destroy until Reset. That state is static, so
 * the fixture resets it around the tests.
 */
#include "game/core/Singleton.h"

#include "support/HeadlessApp.h"

#include <gtest/gtest.h>

class Jukebox final : public Singleton<Jukebox>
{};

namespace {
class SingletonTest : public ::testing::Test
{
protected:
    void SetUp() override { Jukebox::Reset(); }
    void TearDown() override { Jukebox::Reset(); }

    testing_support::HeadlessApp app;
};
} // namespace

TEST_F(SingletonTest, FindsTheSceneInstanceBeforeCreatingOne)
{
    auto& placed = engine::GameObject::Create("Placed").AddComponent<Jukebox>();
    // Exists only reports what is already known; the placed component counts once Instance has
    // looked for it.
    EXPECT_FALSE(Jukebox::Exists());
    EXPECT_EQ(Jukebox::Instance(), &placed);
    EXPECT_TRUE(Jukebox::Exists());
}

TEST_F(SingletonTest, CreatesAnObjectNamedAfterTheType)
{
    Jukebox* made = Jukebox::Instance();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->gameObject().name, "Jukebox");
    EXPECT_EQ(Jukebox::Instance(), made);
}

TEST_F(SingletonTest, ADestroyedInstanceIsReplaced)
{
    Jukebox* first = Jukebox::Instance();
    engine::Destroy(&first->gameObject());
    app.RunFrames(1);
    EXPECT_FALSE(Jukebox::Exists());
    Jukebox* second = Jukebox::Instance();
    ASSERT_NE(second, nullptr);
    // Tests liveness instead of comparing addresses, since a new object could occupy the old one's
    // memory.
    EXPECT_TRUE(second->IsAlive());
}

TEST_F(SingletonTest, AfterDestroyInstanceAnswersNullUntilReset)
{
    Jukebox::Destroy();
    EXPECT_EQ(Jukebox::Instance(), nullptr);
    // The refused call must not have left a new object behind either.
    EXPECT_EQ(engine::FindObjectOfType<Jukebox>(), nullptr);
    Jukebox::Reset();
    EXPECT_NE(Jukebox::Instance(), nullptr);
}
