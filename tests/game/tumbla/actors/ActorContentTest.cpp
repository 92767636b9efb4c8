/*
 * Loads each actor and effect template from the real content and checks the parts that the game
 * code relies on. A table states which kind each template is, and the components found must agree
 * with it both ways, so a missing part and an unexpected one both fail. Content errors are
 * collected during the loads and reported together at the end.
 */
#include "actors/ActorTestScene.h"

#include "game/tumbla/actors/AllianceView.h"
#include "game/tumbla/actors/CrashEffect.h"
#include "game/tumbla/actors/EnemyView.h"

#include "engine/animation/Animator.h"
#include "engine/physics2d/Collider2D.h"

TEST_F(ActorTestScene, EveryActorAndEffectTemplateLoadsCleanly)
{
    engine::ContentErrors errors;
    engine::Resources::SetErrorSink(
        [&](const engine::ContentErrors& found) { errors.insert(errors.end(), found.begin(), found.end()); });
    const struct
    {
        const char* path;
        // The emoji effects have all three unset: they need an animator with a controller, but no
        // collider, view or CrashEffect.
        bool enemy, ally, pooled;
    } cases[] = {
        {"Enemy/Enemy", true, false, false},        {"Enemy/EnemyBig", true, false, false},
        {"Enemy/EnemyGravity", true, false, false}, {"Enemy/Ally", false, true, false},
        {"Fx/FX_Crash", false, false, true},        {"Fx/FX_CrashEgg", false, false, true},
        {"Fx/FX_Emoji1", false, false, false},      {"Fx/FX_Emoji2", false, false, false},
        {"Fx/FX_Emoji3", false, false, false},      {"Fx/FX_Emoji4", false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        // The checks read the loaded template itself; no copy is placed in the scene.
        engine::GameObject* root = engine::Resources::Load<engine::GameObject>(c.path);
        ASSERT_NE(root, nullptr);
        auto* animator = root->GetComponent<engine::Animator>();
        ASSERT_NE(animator, nullptr);
        EXPECT_NE(animator->controller, nullptr);
        EXPECT_EQ(root->GetComponent<CrashEffect>() != nullptr, c.pooled);
        // Enemies and allies are solid to the drawing pen, so no stroke is laid inside them.
        EXPECT_EQ(root->GetComponent<engine::Collider2D>() != nullptr, c.enemy || c.ally);
        if (auto* enemy = root->GetComponent<EnemyView>()) {
            EXPECT_TRUE(c.enemy);
            EXPECT_EQ(enemy->anim.Get(), animator);
            EXPECT_GE(enemy->listAnim.size(), 4u); // two idle clips to choose between
            for (const auto& clip : enemy->listAnim) {
                ASSERT_NE(clip, nullptr);
                // A clip is matched to a controller state by name, and a negative index means
                // there is none. Renaming a clip or a state alone therefore fails here.
                EXPECT_GE(animator->controller->FindState(clip->name), 0) << clip->name;
            }
            // Checked by its literal name, apart from the clips in listAnim.
            EXPECT_GE(animator->controller->FindState("Oink"), 0);
            EXPECT_TRUE(enemy->breakContainer);
            EXPECT_FALSE(enemy->breaksElement.empty());
        } else {
            // Reached when there is no EnemyView, so a template marked as an enemy that has lost
            // its view fails here.
            EXPECT_FALSE(c.enemy);
        }
        if (auto* ally = root->GetComponent<AllianceView>()) {
            EXPECT_TRUE(c.ally);
            EXPECT_GE(ally->listAnim.size(), 3u);
            for (const auto& clip : ally->listAnim) {
                ASSERT_NE(clip, nullptr);
                EXPECT_GE(animator->controller->FindState(clip->name), 0) << clip->name;
            }
            EXPECT_TRUE(ally->breakContainer);
        } else {
            EXPECT_FALSE(c.ally);
        }
    }
    for (const auto& e : errors)
        ADD_FAILURE() << e.ToString();
    engine::Resources::SetErrorSink(nullptr);
}
