/*
 * Checks how many bees a hive puts into the game manager's beeSpawn list, and that a bare pet can
 * still be aimed at and lose the game. MakeHive builds a bee template, a pet and a hive inside a
 * HivoraTestScene, which has to exist first because it registers the types and holds the runtime.
 * The tests then release bees directly through Spawn or through the level's SpawnBee, run
 * simulated time and read the list.
 */
#include "game/hivora/HivoraTestScene.h"

#include "game/hivora/actors/BeeMovement.h"
#include "game/hivora/actors/BeeSpawnerController.h"
#include "game/hivora/actors/LevelController.h"
#include "game/hivora/actors/Player.h"

#include <gtest/gtest.h>

using engine::GameObject;

namespace {

struct Hive
{
    BeeSpawnerController* spawner = nullptr;
    Player* pet = nullptr;
};

// A hive with `entries` entry points, a bee template and one pet below it.
Hive MakeHive(HivoraTestScene& scene, int entries)
{
    GameObject* bee = &scene.app.runtime.CreateTemplateObject("Bee", nullptr);
    bee->tag = "bee";
    bee->AddComponent<engine::Rigidbody2D>().SetGravityScale(0.0f);
    bee->AddComponent<engine::CircleCollider2D>().SetRadius(0.1f);
    bee->AddComponent<engine::TargetJoint2D>().SetAutoConfigureTarget(true);
    bee->AddComponent<BeeMovement>();

    auto& petObject = GameObject::Create("Pet");
    petObject.transform().SetPosition({0.0f, -3.0f, 0.0f});
    Hive hive;
    hive.pet = &petObject.AddComponent<Player>();

    auto& hiveObject = GameObject::Create("Hive");
    hiveObject.transform().SetPosition({0.0f, 3.0f, 0.0f});
    auto& group = GameObject::Create("MoveTo", &hiveObject.transform());
    // The points lie one unit below the hive, at world y = 2, and 0.3 apart: eight of them run
    // from x = 0 to 2.1. With zero entries the group exists but stays empty.
    for (int i = 0; i < entries; ++i)
        GameObject::Create("P" + std::to_string(i), &group.transform())
            .transform()
            .SetLocalPosition({0.3f * static_cast<float>(i), -1.0f, 0.0f});
    // The hive is inactive while the spawner is added, so bee and groupMoveTo are already set when
    // it becomes active.
    hiveObject.SetActive(false);
    hive.spawner = &hiveObject.AddComponent<BeeSpawnerController>();
    hive.spawner->bee = bee;
    hive.spawner->groupMoveTo = &group;
    hiveObject.SetActive(true);
    return hive;
}

} // namespace

TEST(HivoraBees, AHiveReleasesOneBeePerEntryPointWhenItHasTooFew)
{
    const struct
    {
        int entries;
        int count;
        size_t released;
    } cases[] = {{8, 8, 8}, {3, 8, 3}, {0, 8, 0}};
    // The smaller number wins: eight bees asked of three entry points give three, and no entry
    // points give none.
    for (const auto& c : cases) {
        HivoraTestScene scene;
        Hive hive = MakeHive(scene, c.entries);
        hive.spawner->Spawn(c.count, {hive.pet});
        scene.app.RunSeconds(3.5);
        EXPECT_EQ(scene.game->beeSpawn.size(), c.released) << c.entries;
    }
}

TEST(HivoraBees, ALevelWithoutPetsReleasesNoBees)
{
    HivoraTestScene scene;
    Hive hive = MakeHive(scene, 8);
    // MakeHive still puts a Player in the scene, but this level's own player list stays empty. The
    // hive has its full eight entry points, so the missing pets are what holds the bees back.
    auto& levelObject = GameObject::Create("LevelWithoutPets");
    levelObject.SetActive(false);
    auto& level = levelObject.AddComponent<LevelController>();
    level.beeSpawnLst.emplace_back(hive.spawner);
    levelObject.SetActive(true);
    level.SpawnBee();
    scene.app.RunSeconds(3.0);
    EXPECT_TRUE(scene.game->beeSpawn.empty());
}

TEST(HivoraPets, APetWithoutAimPointsOrSkinStillServesAsATarget)
{
    HivoraTestScene scene;
    auto& petObject = GameObject::Create("Pet");
    petObject.transform().SetPosition({1.0f, 2.0f, 0.0f});
    Player& pet = petObject.AddComponent<Player>();
    // With no aim points, RandomTarget falls back to the pet's own position.
    EXPECT_EQ(pet.RandomTarget().x, 1.0f);
    EXPECT_EQ(pet.RandomTarget().y, 2.0f);
    pet.GetHit();
    scene.app.RunSeconds(0.6);
    EXPECT_EQ(scene.game->gameStage, Hivora::GameStage::lose);
}
