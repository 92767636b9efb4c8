/*
 * Steps an app in quarter seconds to just before and just after the moment an object should hide
 * or be destroyed.
 */
#include "game/core/AutoHide.h"
#include "game/core/AutoReleaseFX.h"

#include "support/HeadlessApp.h"

#include <gtest/gtest.h>

TEST(AutoHide, HidesFiveSecondsAfterEachEnable)
{
    testing_support::HeadlessApp app{0.25f};
    engine::GameObject& pieces = engine::GameObject::Create("Crash");
    pieces.AddComponent<AutoHide>();
    // 19 frames are 4.75 s and two more make 5.25 s, so the limit lies between the two checks.
    app.RunFrames(19);
    EXPECT_TRUE(pieces.activeSelf());
    app.RunFrames(2);
    EXPECT_FALSE(pieces.activeSelf());

    // Shown again from the pool: the count starts over.
    pieces.SetActive(true);
    app.RunFrames(19);
    EXPECT_TRUE(pieces.activeSelf());
    app.RunFrames(2);
    EXPECT_FALSE(pieces.activeSelf());
}

TEST(AutoReleaseFX, DestroysItsObjectAfterThreeSecondsOfGameTime)
{
    testing_support::HeadlessApp app{0.25f};
    engine::GameObject& fx = engine::GameObject::Create("FX_Explosion");
    fx.AddComponent<AutoReleaseFX>();
    const engine::Ref<engine::GameObject> handle = &fx;
    // At scale 0 these 20 frames add no game time, though the clock moves 5 s.
    engine::Time::timeScale = 0.0f;
    app.RunFrames(20);
    EXPECT_NE(handle, nullptr);
    engine::Time::timeScale = 1.0f;
    // 11 frames are 2.75 s; two more reach 3.25 s.
    app.RunFrames(11);
    EXPECT_NE(handle, nullptr);
    app.RunFrames(2);
    EXPECT_EQ(handle, nullptr);
}
