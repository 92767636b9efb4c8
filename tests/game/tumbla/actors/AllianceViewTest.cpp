/*
 * Checks how an ally reacts to a direct hit, to the falling ball, to a level already won and to
 * idle time. The fixture places allies from one prefab path into the scene that ActorTestScene
 * provides. Outcomes are read from the ally's own fields, the manager's result and the ally_break
 * events. Tests that call OnHit by hand run a frame first, so the manager has its lists before the
 * hit. A frame here lasts 0.02 s, so 200 frames make 4 s.
 */
#include "game/tumbla/actors/AllianceView.h"

#include "actors/ActorTestScene.h"

#include "game/tumbla/actors/CrashEffect.h"
#include "game/tumbla/actors/EnemyView.h"

using engine::Vector3;

namespace {

class AllianceViewTest : public ActorTestScene
{
protected:
    AllianceView& Ally(const std::string& name, Vector3 position)
    {
        return Place<AllianceView>("Enemy/Ally", position, name);
    }
};

} // namespace

TEST_F(AllianceViewTest, AHitAllyLosesAtOnceBeforeItIsHidden)
{
    AllianceView& ally = Ally("Friend", {0, 0, 0});
    EnemyView& enemy = Place<EnemyView>("Enemy/Enemy", {4, 0, 0}, "Grump");
    app.RunFrames(1);
    ASSERT_EQ(manager->listAlliance.size(), 1u);

    // The 0.5 s delay only holds back the hiding. The loss, the event and the pieces are due
    // before the call returns, and the 30 frames further down (0.6 s) outlast the delay.
    ally.OnHit(0.5f, "Dot");
    EXPECT_FALSE(ally.isAlive);
    EXPECT_EQ(manager->StateResult(), RESULT::LOSE);
    EXPECT_TRUE(enemy.isWin); // the enemies laugh
    EXPECT_TRUE(ally.gameObject().activeSelf());
    ASSERT_EQ(Events("ally_break").size(), 1u);
    EXPECT_EQ(Events("ally_break")[0]["name"], "Friend");
    EXPECT_EQ(Events("ally_break")[0]["by"], "Dot");
    ASSERT_TRUE(ally.breakContainer);
    EXPECT_TRUE(ally.breakContainer->activeSelf());
    // Detached from the ally, the pieces stay visible when the ally itself is switched off.
    EXPECT_EQ(ally.breakContainer->transform().parent(), nullptr);

    // The shell burst hangs under the game manager.
    const auto bursts = manager->GetComponentsInChildren<CrashEffect>();
    ASSERT_EQ(bursts.size(), 1u);
    // Searching with rfind from position 0 can only match at the start, so this is a prefix test
    // that tolerates a suffix after the name.
    EXPECT_EQ(bursts[0]->gameObject().name.rfind("FX_CrashEgg", 0), 0u);

    app.RunFrames(30);
    EXPECT_FALSE(ally.gameObject().activeSelf());
    ally.OnHit(0.0f, "Dot");
    EXPECT_EQ(Events("ally_break").size(), 1u);
}

TEST_F(AllianceViewTest, AnAllyCannotBreakOnceTheLevelIsWon)
{
    AllianceView& ally = Ally("Friend", {0, 0, 0});
    // The only enemy, so breaking it wins the level before the ally is hit.
    EnemyView& enemy = Place<EnemyView>("Enemy/Enemy", {4, 0, 0}, "Grump");
    app.RunFrames(1);
    enemy.OnHit(0.0f, "Dot");
    ASSERT_EQ(manager->StateResult(), RESULT::WIN);

    ally.OnHit(0.0f, "Dot");
    EXPECT_TRUE(ally.isAlive);
    EXPECT_TRUE(Events("ally_break").empty());
    app.RunFrames(2);
    EXPECT_EQ(ally.anim->GetCurrentStateName(), "Ally_Joy");
}

TEST_F(AllianceViewTest, TheDotBodyBreaksAnAllySetToBreakOnContact)
{
    AllianceView& ally = Ally("Friend", {0, 0, 0});
    ally.isDestroyWhenCollisionDotView = true;
    Place<EnemyView>("Enemy/Enemy", {6, 0, 0}, "Grump");
    DropBall("Dot", {0, 2, 0});
    app.RunFrames(60);
    EXPECT_FALSE(ally.isAlive);
    EXPECT_EQ(manager->StateResult(), RESULT::LOSE);
    ASSERT_EQ(Events("ally_break").size(), 1u);
    EXPECT_EQ(Events("ally_break")[0]["by"], "Dot");
}

TEST_F(AllianceViewTest, IdleClipsChangeEveryFourSecondsUntilTheAllyRejoices)
{
    AllianceView& ally = Ally("Friend", {0, 0, 0});
    app.RunFrames(1);
    ASSERT_EQ(ally.listAnim.size(), 4u);
    std::vector<int> picks{ally.lastIndex};
    app.RunFrames(100); // sample between the changes
    for (int i = 0; i < 6; ++i) {
        // Samples land near 6, 10, 14 s and so on, midway between changes at 4, 8, 12 s. One
        // change therefore separates neighbouring picks, and equal neighbours would mean a
        // repeated clip.
        app.RunFrames(200); // 4 s
        picks.push_back(ally.lastIndex);
    }
    for (size_t i = 0; i < picks.size(); ++i) {
        EXPECT_GE(picks[i], 0);
        EXPECT_LE(picks[i], 2);
        if (i > 0) {
            EXPECT_NE(picks[i], picks[i - 1]);
        }
    }

    ally.OnWin();
    // Read after OnWin, so only a later change can fail the test. The 400 frames last 8 s, long
    // enough for two idle changes.
    const int last = ally.lastIndex;
    app.RunFrames(400);
    EXPECT_EQ(ally.lastIndex, last); // the idle routine stopped
    EXPECT_EQ(ally.anim->GetCurrentStateName(), "Ally_Joy");
}
