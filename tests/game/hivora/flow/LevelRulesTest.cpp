#include "game/hivora/HivoraTestScene.h"

#include "game/hivora/actors/BeeSpawnerController.h"
#include "game/hivora/actors/LevelController.h"
#include "game/hivora/actors/Player.h"
#include "game/hivora/flow/LevelRules.h"

#include <gtest/gtest.h>

#include <functional>

using engine::GameObject;

namespace {

// A playable level template: one pet with an aim point and a skin, one hive with 8 entry
// points, ink 10. Each case breaks one thing.
struct LevelTemplate
{
    explicit LevelTemplate(testing_support::HeadlessApp& app)
    {
        root = &app.runtime.CreateTemplateObject("Level-X", nullptr);
        level = &root->AddComponent<LevelController>();
        level->LineLenghLimit = 10.0f;
        GameObject* petObject = &app.runtime.CreateTemplateObject("Pet", &root->transform());
        pet = &petObject->AddComponent<Player>();
        pet->randomTarget.emplace_back(&app.runtime.CreateTemplateObject("Aim", &petObject->transform()).transform());
        pet->skins.emplace_back(&app.runtime.CreateTemplateObject("Skin", nullptr));
        level->player.emplace_back(pet);
        GameObject* hiveObject = &app.runtime.CreateTemplateObject("Hive", &root->transform());
        hive = &hiveObject->AddComponent<BeeSpawnerController>();
        hive->groupMoveTo = &app.runtime.CreateTemplateObject("MoveTo", &hiveObject->transform());
        for (int i = 0; i < 8; ++i)
            app.runtime.CreateTemplateObject("P" + std::to_string(i), &hive->groupMoveTo->transform());
        level->beeSpawnLst.emplace_back(hive);
    }

    GameObject* root = nullptr;
    LevelController* level = nullptr;
    Player* pet = nullptr;
    BeeSpawnerController* hive = nullptr;
};

} // namespace

TEST(HivoraLevelRules, TheContentCheckRejectsEachKindOfUnplayableLevel)
{
    const struct
    {
        const char* name;
        std::function<void(LevelTemplate&)> breakIt;
        const char* field;
    } cases[] = {
        {"playable", [](LevelTemplate&) {}, nullptr},
        {"too few entry points", [](LevelTemplate& t) { t.level->countOfBeePerBeehive = 9; },
         "BeeSpawnerController.groupMoveTo"},
        {"no pets", [](LevelTemplate& t) { t.level->player.clear(); }, "LevelController.player"},
        {"no aim points", [](LevelTemplate& t) { t.pet->randomTarget.clear(); }, "Player.randomTarget"},
        {"no ink", [](LevelTemplate& t) { t.level->LineLenghLimit = 0.0f; }, "LevelController.LineLenghLimit"},
        {"no skins", [](LevelTemplate& t) { t.pet->skins.clear(); }, "Player.skins"},
    };
    for (const auto& c : cases) {
        HivoraTestScene scene;
        LevelTemplate level(scene.app);
        c.breakIt(level);
        engine::ContentErrors errors;
        CheckHivoraTemplate("Levels/Level-X", *level.root, errors);
        if (!c.field) {
            EXPECT_TRUE(errors.empty()) << c.name << ": " << errors.front().ToString();
            continue;
        }
        ASSERT_EQ(errors.size(), 1u) << c.name;
        EXPECT_EQ(errors[0].where, c.field) << c.name;
    }
}
