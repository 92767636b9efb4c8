/*
 * Checks how an enemy breaks, by a direct hit, the ball, another enemy, a kill surface or a chain
 * of near enemies, and what the break does to the level. A break marks the enemy dead, records an
 * enemy_break event, takes it off the manager's list and releases its pieces; emptying the list
 * wins. Many tests therefore place an extra enemy out of reach to keep the level open. The later
 * tests cover the other mode, in which a break doesn't count, and the choice of animation clips.
 */
#include "game/tumbla/actors/EnemyView.h"

#include "actors/ActorTestScene.h"

#include "game/tumbla/actors/AllianceView.h"
#include "game/tumbla/actors/CheckEnemyFail.h"

#include "engine/services/Log.h"

#include <cmath>

using engine::Vector3;

namespace {

class EnemyViewTest : public ActorTestScene
{
protected:
    EnemyView& Enemy(const std::string& name, Vector3 position)
    {
        return Place<EnemyView>("Enemy/Enemy", position, name);
    }
};

} // namespace

TEST_F(EnemyViewTest, BreaksOnceAndThrowsItsPiecesFromWhereItStood)
{
    EnemyView& first = Enemy("First", {0, 0, 0});
    // Keeps the manager's list from emptying, so the result can still be NONE after the first
    // enemy breaks.
    Enemy("Second", {5, 0, 0});
    app.RunFrames(1);
    ASSERT_EQ(manager->listEnemy.size(), 2u);
    engine::GameObject* pieces = first.breakContainer.Get();
    ASSERT_NE(pieces, nullptr);
    EXPECT_FALSE(pieces->activeSelf()); // hidden until the break

    first.OnHit(0.0f, "Dot");
    // The repeat must do nothing: one event, and one enemy fewer on the list rather than two.
    first.OnHit(0.0f, "Dot");
    EXPECT_FALSE(first.isAlive);
    EXPECT_EQ(Events("enemy_break").size(), 1u);
    EXPECT_EQ(Events("enemy_break")[0]["by"], "Dot");
    EXPECT_EQ(manager->listEnemy.size(), 1u);
    EXPECT_EQ(manager->StateResult(), RESULT::NONE);

    EXPECT_TRUE(pieces->activeSelf());
    // Without a parent the pieces outlive the hiding of the enemy, which follows within two
    // frames.
    EXPECT_EQ(pieces->transform().parent(), nullptr);
    ASSERT_EQ(first.breaksElement.size(), 6u);
    for (const auto& piece : first.breaksElement) {
        ASSERT_TRUE(piece);
        EXPECT_TRUE(piece->useGravity());
        EXPECT_EQ(piece->gameObject().layer, 0);
        // Read before another frame runs, so gravity has not yet changed the speed given by the
        // throw. A zero z keeps the pieces in the plane of play.
        const Vector3 v = piece->velocity();
        EXPECT_LE(std::abs(v.x), 10.0f);
        EXPECT_LE(std::abs(v.y), 8.0f);
        EXPECT_EQ(v.z, 0.0f);
    }
    EXPECT_GT(CameraShake::Instance()->shakeDuration, 0.0f);

    app.RunFrames(2);
    EXPECT_FALSE(first.gameObject().activeSelf());
}

TEST_F(EnemyViewTest, TheDotBodyTouchingTwiceBreaksItOnce)
{
    EnemyView& enemy = Enemy("Target", {0, 0, 0});
    enemy.isDestroyWhenCollisionDotView = true;
    Enemy("Other", {8, 0, 0});
    engine::Rigidbody& ball = DropBall("Dot", {0, 2, 0});
    app.RunFrames(60);
    EXPECT_FALSE(enemy.isAlive);
    ASSERT_EQ(Events("enemy_break").size(), 1u);
    EXPECT_EQ(Events("enemy_break")[0]["name"], "Target");
    EXPECT_EQ(Events("enemy_break")[0]["by"], "Dot");
    EXPECT_EQ(manager->listEnemy.size(), 1u);
    // The enemy stood at y 0 with no floor beneath it, so a ball below that height must have
    // passed through its place.
    EXPECT_LT(ball.position().y, 0.0f); // the hidden enemy let the ball through
}

TEST_F(EnemyViewTest, TheDotBodyOnlyCracksAnEnemyThatDoesNotBreakOnContact)
{
    EnemyView& enemy = Enemy("Tough", {0, 0, 0});
    // The contact flag is left at its default here, in contrast to the test above, so the same
    // fall only shows the crack.
    DropBall("Dot", {0, 2, 0});
    ASSERT_TRUE(enemy.fxCrack);
    EXPECT_FALSE(enemy.fxCrack->activeSelf());
    app.RunFrames(60);
    EXPECT_TRUE(enemy.isAlive);
    EXPECT_TRUE(enemy.fxCrack->activeSelf());
    EXPECT_TRUE(Events("enemy_break").empty());
}

TEST_F(EnemyViewTest, NearEnemiesBreakInChainsAndTheLastBreakWins)
{
    // Each case hits enemy 0 and expects all three broken. The loop leads back to enemy 0, so an
    // already broken enemy has to end the chain. In the last case enemy 1 is broken beforehand,
    // and enemy 0 must pass over it and still reach enemy 2: one event before the hit and two from
    // it make three.
    const struct
    {
        const char* name;
        std::vector<std::pair<int, int>> links; // enemy a lists enemy b as near
        int brokenBefore;                       // -1: none
    } cases[] = {
        {"a chain", {{0, 1}, {1, 2}}, -1},
        {"a loop", {{0, 1}, {1, 2}, {2, 0}}, -1},
        {"a chain through an enemy already broken", {{0, 1}, {0, 2}}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one scene, so events, enemy list and result are cleared by hand.
        // Otherwise the win of one case would carry over into the next.
        trace.Clear();
        manager->listEnemy.clear();
        manager->stateResult = RESULT::NONE;
        std::vector<EnemyView*> enemies;
        for (int i = 0; i < 3; ++i)
            enemies.push_back(&Enemy("E" + std::to_string(i), {3.0f * static_cast<float>(i), 0, 0}));
        // A link works one way: the pair (0, 1) lets enemy 0 break enemy 1 but gives enemy 1 no
        // link back.
        for (auto [a, b] : c.links)
            enemies[static_cast<size_t>(a)]->nearEnemy.push_back(enemies[static_cast<size_t>(b)]);
        app.RunFrames(1);
        if (c.brokenBefore >= 0)
            enemies[static_cast<size_t>(c.brokenBefore)]->OnHit(0.0f, "Dot");
        // At most one of the three is broken at this point, so the level must still be open.
        EXPECT_EQ(manager->StateResult(), RESULT::NONE);

        enemies[0]->OnHit(0.0f, "Dot");
        EXPECT_EQ(Events("enemy_break").size(), 3u);
        for (EnemyView* e : enemies)
            EXPECT_FALSE(e->isAlive);
        EXPECT_TRUE(manager->listEnemy.empty());
        EXPECT_EQ(manager->StateResult(), RESULT::WIN);
        app.RunFrames(10);
        for (EnemyView* e : enemies)
            EXPECT_FALSE(e->gameObject().activeSelf());
    }
}

TEST_F(EnemyViewTest, EnemiesSetToBreakEachOtherBothBreakOnContact)
{
    EnemyView& below = Enemy("Below", {0, 0, 0});
    EnemyView& above = Enemy("Above", {0, 2, 0});
    below.isDestroyWhenCollisionOtherEnemy = true;
    above.isDestroyWhenCollisionOtherEnemy = true;
    // Only the upper enemy gets a body, so it is the one that falls onto the other and brings
    // about the contact.
    auto& body = above.gameObject().AddComponent<engine::Rigidbody>();
    body.SetConstraints(56);
    Enemy("Bystander", {9, 0, 0});
    app.RunFrames(60);
    EXPECT_FALSE(below.isAlive);
    EXPECT_FALSE(above.isAlive);
    EXPECT_EQ(Events("enemy_break").size(), 2u);
    ASSERT_EQ(manager->listEnemy.size(), 1u); // each left the list once
    EXPECT_EQ(manager->listEnemy[0]->name(), "Bystander");
}

TEST_F(EnemyViewTest, AKillSurfaceBreaksAFallingEnemy)
{
    EnemyView& falling = Place<EnemyView>("Enemy/EnemyGravity", {0, 2, 0}, "Falling");
    Enemy("Bystander", {9, 0, 0});
    Floor(0.0f).AddComponent<CheckEnemyFail>();
    engine::LogCapture log;
    app.RunFrames(60);
    EXPECT_FALSE(falling.isAlive);
    ASSERT_EQ(Events("enemy_break").size(), 1u);
    // The breaker is recorded by a tag value here, just as the ball is recorded as Dot.
    EXPECT_EQ(Events("enemy_break")[0]["by"], "Untagged");
    EXPECT_TRUE(log.Contains("enemy fail"));
}

TEST_F(EnemyViewTest, InTheOtherModeItBreaksQuietlyAndCountsForNothing)
{
    EnemyView& pet = Place<EnemyView>("Enemy/Enemy", {0, 0, 0}, "Pet");
    // Set before the first frame, in which enemies join the manager's list, so the pet is never
    // counted.
    pet.newMode = true;
    Enemy("Counted", {5, 0, 0});
    app.RunFrames(1);
    ASSERT_EQ(manager->listEnemy.size(), 1u);
    // Taken before the hit so that the drop by one can be measured: the quiet break still uses a
    // pooled effect, though it shakes no camera.
    const int freeEffects = ObjectPool::CountPooled(pool->listPool[0].go.Get());

    pet.OnHit(0.0f, "pet");
    EXPECT_FALSE(pet.isAlive);
    EXPECT_EQ(manager->listEnemy.size(), 1u);
    EXPECT_EQ(manager->StateResult(), RESULT::NONE);
    EXPECT_EQ(CameraShake::Instance()->shakeDuration, 0.0f);
    EXPECT_EQ(ObjectPool::CountPooled(pool->listPool[0].go.Get()), freeEffects - 1); // its effect still shows
}

TEST_F(EnemyViewTest, IdleClipsNeverRepeatAndStopOnceTheEnemyLaughs)
{
    EnemyView& enemy = Enemy("Idle", {0, 0, 0});
    app.RunFrames(1);
    // Five clips give idle choices 0 to 2, and the test below gets only choice 0 from three, so
    // the last two entries are not idle clips.
    ASSERT_EQ(enemy.listAnim.size(), 5u);
    // Calling the choice directly 50 times makes a repeat likely to show up, without waiting for
    // the idle timer.
    for (int i = 0; i < 50; ++i) {
        const int before = enemy.lastIndex;
        enemy.PlayAnimIdle();
        EXPECT_NE(enemy.lastIndex, before);
        EXPECT_GE(enemy.lastIndex, 0);
        EXPECT_LE(enemy.lastIndex, 2);
    }
    enemy.PlayAnimRotate();
    app.RunFrames(20);
    EXPECT_EQ(enemy.anim->GetCurrentStateName(), "Enemy_Rotate");
    enemy.CallOink();
    app.RunFrames(1);
    EXPECT_EQ(enemy.anim->GetCurrentStateName(), "Oink");

    enemy.OnWin();
    app.RunFrames(1);
    EXPECT_TRUE(enemy.isWin);
    EXPECT_EQ(enemy.anim->GetCurrentStateName(), "Enemy_Laugh");
    const int last = enemy.lastIndex;
    // Once the enemy has won, these three calls must change neither the index nor the laugh.
    enemy.PlayAnimIdle();
    enemy.PlayAnimRotate();
    enemy.CallOink();
    app.RunFrames(20);
    EXPECT_EQ(enemy.lastIndex, last);
    EXPECT_EQ(enemy.anim->GetCurrentStateName(), "Enemy_Laugh");
}

TEST_F(EnemyViewTest, IdleChoiceToleratesTooFewClips)
{
    EnemyView& enemy = Enemy("Short", {0, 0, 0});
    app.RunFrames(1);
    enemy.listAnim.resize(3); // one idle clip: it repeats
    for (int i = 0; i < 3; ++i) {
        enemy.PlayAnimIdle();
        EXPECT_EQ(enemy.lastIndex, 0);
    }
    enemy.listAnim.clear(); // none at all: nothing plays, nothing breaks
    enemy.PlayAnimIdle();
    enemy.PlayAnimRotate();
    enemy.OnWin();
    EXPECT_TRUE(enemy.isWin);
}
