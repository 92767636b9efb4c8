#include "game/core/PlayGate.h"

#include "engine/core/Time.h"

#include <gtest/gtest.h>

class PlayGateTest : public ::testing::Test
{
protected:
    void SetUp() override { PlayGate::Reset(); }
    void TearDown() override
    {
        PlayGate::Reset();
        engine::Time::timeScale = 1.0f;
    }
};

// The offline dialog must keep the player from drawing after a popup over it closes, and the
// consent sheet's pause must outlast a popup that was opened and closed under it.
TEST_F(PlayGateTest, EachOwnerClearsOnlyItsOwnReason)
{
    PlayGate::Block("offline", true);
    PlayGate::Pause("popup:SHOP", true);
    EXPECT_EQ(engine::Time::timeScale, 0.0f);
    PlayGate::Pause("popup:SHOP", false);
    EXPECT_FALSE(PlayGate::CanPlay()) << PlayGate::Reasons();
    EXPECT_EQ(engine::Time::timeScale, 1.0f) << "a block alone does not stop time";
    PlayGate::Block("offline", false);
    EXPECT_TRUE(PlayGate::CanPlay());

    PlayGate::Pause("consent", true);
    PlayGate::Pause("popup:SETTING", true);
    PlayGate::Pause("popup:SETTING", false);
    PlayGate::Pause("popup:SETTING", false); // a second close changes nothing
    EXPECT_TRUE(PlayGate::IsPaused());
    EXPECT_EQ(engine::Time::timeScale, 0.0f);
    PlayGate::Pause("consent", false);
    EXPECT_TRUE(PlayGate::CanPlay());
    EXPECT_EQ(engine::Time::timeScale, 1.0f);
}

TEST_F(PlayGateTest, AReasonSetTwiceIsHeldOnce)
{
    PlayGate::Pause("popup:SHOP", true);
    PlayGate::Pause("popup:SHOP", true);
    PlayGate::Pause("popup:SHOP", false);
    EXPECT_TRUE(PlayGate::CanPlay());
    EXPECT_EQ(engine::Time::timeScale, 1.0f);
}
