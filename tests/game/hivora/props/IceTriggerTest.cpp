/*
 * Drops a moving body onto a block of ice in a running scene and checks what becomes of the block
 * and its shards. MakeIce builds and wakes the block, then each test wakes a faller 1.5 units
 * above it and lets simulated time do the rest. The trigger flag is read soon after the contact
 * and the shards later, because the break plays out over time.
 */
#include "game/hivora/props/PropScene.h"

#include "game/hivora/props/IceTrigger.h"

#include "engine/render/SpriteRenderer.h"

#include <gtest/gtest.h>

#include <vector>

using engine::GameObject;
using engine::RigidbodyType2D;

namespace {

struct Ice
{
    Hivora::IceTrigger* trigger = nullptr;
    std::vector<GameObject*> shards;
};

// A static block of ice at the origin with two kinematic shards.
Ice MakeIce(PropScene& props)
{
    Ice made;
    GameObject& block = props.Build("Ice", {});
    props.Body(block, RigidbodyType2D::Static);
    made.trigger = &block.AddComponent<Hivora::IceTrigger>();
    for (int i = 0; i < 2; ++i) {
        GameObject& shard = GameObject::Create("Shard" + std::to_string(i), &block.transform());
        shard.transform().SetLocalPosition({0.3f * static_cast<float>(i), 0.0f, 0.0f});
        props.Body(shard, RigidbodyType2D::Kinematic).SetGravityScale(0.0f);
        shard.AddComponent<engine::SpriteRenderer>();
        // The list is filled while the block is still inactive, so the trigger has both shards by
        // the time it wakes.
        made.trigger->ice.emplace_back(shard.GetComponent<engine::Rigidbody2D>());
        made.shards.push_back(&shard);
    }
    PropScene::Wake(block);
    return made;
}

} // namespace

TEST(HivoraIce, BreaksAtTheFirstTouchOfAnythingButThePointer)
{
    const struct
    {
        const char* tag;
        bool breaks;
    } cases[] = {{"mousedraw", false}, {"drawingobject", true}, {"pet", true}, {"Untagged", true}};
    for (const auto& c : cases) {
        PropScene props;
        Ice ice = MakeIce(props);
        GameObject& faller = props.Build("Faller", {0.0f, 1.5f, 0.0f});
        faller.tag = c.tag;
        // At 5 units/s or more, the 1.5 units between the centres take at most 0.3 s, so the 0.4 s
        // run below covers the contact.
        props.Body(faller, RigidbodyType2D::Dynamic, 1.0f).SetVelocity({0.0f, -5.0f});
        PropScene::Wake(faller);
        props.scene.app.RunSeconds(0.4);
        EXPECT_EQ(ice.trigger->mIsTrigger, c.breaks) << c.tag;
        props.scene.app.RunSeconds(0.3);
        for (GameObject* shard : ice.shards) {
            auto* body = shard->GetComponent<engine::Rigidbody2D>();
            EXPECT_EQ(body->bodyType(), c.breaks ? RigidbodyType2D::Dynamic : RigidbodyType2D::Kinematic) << c.tag;
            EXPECT_EQ(shard->GetComponent<engine::BoxCollider2D>()->enabled(), !c.breaks) << c.tag;
            // A broken shard has lost its collider, yet its object must still be active 0.7 s
            // after the faller woke.
            EXPECT_TRUE(shard->activeSelf()) << c.tag;
        }
    }
}

TEST(HivoraIce, ShardsFlyVisiblyThenVanish)
{
    PropScene props;
    Ice ice = MakeIce(props);
    GameObject& pet = props.Build("Pet", {0.0f, 1.5f, 0.0f});
    pet.tag = "pet";
    props.Body(pet, RigidbodyType2D::Dynamic, 1.0f).SetVelocity({0.0f, -5.0f});
    PropScene::Wake(pet);
    props.scene.app.RunSeconds(0.4);
    ASSERT_TRUE(ice.trigger->mIsTrigger);
    // Taken after the break, so the fall measured below is only what the shard does in the next
    // 0.8 s.
    const float restY = ice.shards[0]->transform().position().y;
    props.scene.app.RunSeconds(0.8);
    for (GameObject* shard : ice.shards) {
        EXPECT_TRUE(shard->activeInHierarchy());
        EXPECT_TRUE(shard->GetComponent<engine::SpriteRenderer>()->enabled());
    }
    EXPECT_LT(ice.shards[0]->transform().position().y, restY - 0.5f);
    // The shards were still shown at 1.2 s and must be off at 2.2 s, so the vanishing falls
    // between the two.
    props.scene.app.RunSeconds(1.0);
    for (GameObject* shard : ice.shards)
        EXPECT_FALSE(shard->activeSelf());
}
