#include "game/tumbla/actors/CrashEffect.h"

#include "actors/ActorTestScene.h"

#include "game/tumbla/actors/AllianceView.h"
#include "game/tumbla/actors/EnemyView.h"

using engine::Vector3;

TEST_F(ActorTestScene, CrashEffectsComeFromThePoolAndGoBackToIt)
{
    app.RunFrames(1); // the pool fills when it starts
    engine::GameObject* crash = pool->listPool[0].go.Get();
    engine::GameObject* egg = pool->listPool[1].go.Get();
    ASSERT_EQ(ObjectPool::CountPooled(crash), 2);
    ASSERT_EQ(ObjectPool::CountPooled(egg), 2);

    std::vector<EnemyView*> enemies;
    for (int i = 0; i < 4; ++i)
        enemies.push_back(&Place<EnemyView>("Enemy/Enemy", {3.0f * static_cast<float>(i), 1, 0}, "E"));
    AllianceView& ally = Place<AllianceView>("Enemy/Ally", {-3, 0, 0}, "A");
    app.RunFrames(1);

    enemies[0]->OnHit(0.0f, "Dot");
    ASSERT_EQ(ObjectPool::CountPooled(crash), 1);
    const auto bursts = engine::FindObjectsOfType<CrashEffect>();
    ASSERT_EQ(bursts.size(), 1u);
    engine::GameObject* first = &bursts[0]->gameObject();
    EXPECT_TRUE(ObjectPool::IsSpawned(first));
    EXPECT_EQ(first->transform().position(), enemies[0]->transform().position());
    EXPECT_EQ(first->transform().localScale(), Vector3::one());

    app.RunFrames(60); // past the burst's life time
    EXPECT_FALSE(first->activeSelf());
    EXPECT_EQ(ObjectPool::CountPooled(crash), 2);

    // Three enemy bursts at once: the two pooled ones and a new one, which joins the pool when
    // it comes back. The ally breaks while the level is still open.
    enemies[1]->OnHit(0.0f, "Dot");
    ally.OnHit(0.0f, "Dot");
    enemies[2]->OnHit(0.0f, "Dot");
    enemies[3]->OnHit(0.0f, "Dot");
    EXPECT_EQ(ObjectPool::CountPooled(crash), 0);
    EXPECT_EQ(ObjectPool::CountPooled(egg), 1);
    EXPECT_EQ(engine::FindObjectsOfType<CrashEffect>().size(), 4u);
    app.RunFrames(60);
    EXPECT_EQ(ObjectPool::CountPooled(crash), 3);
    EXPECT_EQ(ObjectPool::CountPooled(egg), 2);
}
