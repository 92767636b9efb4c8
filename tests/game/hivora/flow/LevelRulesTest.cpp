/*
 * Checks the two content rules that keep unplayable levels out: CheckHivoraTemplate, run on a
 * level template built in memory, and CheckHivoraLevelSet, run on a folder of JSON files. Both
 * tests are tables in which a sound case is changed in one respect, and the place reported by the
 * error is compared with the expected one. LevelTemplate supplies the sound level for the first
 * table; small text builders supply the files for the second.
 */
#include "game/hivora/HivoraTestScene.h"

#include "game/hivora/actors/BeeSpawnerController.h"
#include "game/hivora/actors/LevelController.h"
#include "game/hivora/actors/Player.h"
#include "game/hivora/drawing/DrawingManager.h"
#include "game/hivora/flow/LevelRules.h"
#include "game/tumbla/actors/EnemyView.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>

using engine::GameObject;

namespace {

// A playable level template: one pet with an aim point and a breakable skin, one hive with 8
// entry points, ink 10 and a drawing manager that takes it. Each case breaks one thing.
struct LevelTemplate
{
    // The objects are created through the app's runtime and held here as plain pointers, so the
    // app has to outlive this struct.
    explicit LevelTemplate(testing_support::HeadlessApp& app)
    {
        root = &app.runtime.CreateTemplateObject("Level-X", nullptr);
        level = &root->AddComponent<LevelController>();
        level->LineLenghLimit = 10.0f;
        GameObject* petObject = &app.runtime.CreateTemplateObject("Pet", &root->transform());
        pet = &petObject->AddComponent<Player>();
        pet->randomTarget.emplace_back(&app.runtime.CreateTemplateObject("Aim", &petObject->transform()).transform());
        // The skin stands apart from the level's tree and is only referenced by the pet. Its
        // EnemyView is what makes it breakable; plain lacks one and serves as the bad skin.
        skin = &app.runtime.CreateTemplateObject("Skin", nullptr);
        skin->AddComponent<EnemyView>();
        pet->skins.emplace_back(skin);
        level->player.emplace_back(pet);
        GameObject* hiveObject = &app.runtime.CreateTemplateObject("Hive", &root->transform());
        hive = &hiveObject->AddComponent<BeeSpawnerController>();
        hive->groupMoveTo = &app.runtime.CreateTemplateObject("MoveTo", &hiveObject->transform());
        // Eight points are enough for the level's default countOfBeePerBeehive, as the playable
        // case passes with that field untouched.
        for (int i = 0; i < 8; ++i)
            app.runtime.CreateTemplateObject("P" + std::to_string(i), &hive->groupMoveTo->transform());
        level->beeSpawnLst.emplace_back(hive);
        draw = &app.runtime.CreateTemplateObject("DrawingManager", &root->transform())
                    .AddComponent<Hivora::DrawingManager>();
        level->draw = draw;
        plain = &app.runtime.CreateTemplateObject("Plain", nullptr);
    }

    GameObject* root = nullptr;
    LevelController* level = nullptr;
    Player* pet = nullptr;
    BeeSpawnerController* hive = nullptr;
    GameObject* skin = nullptr;
    GameObject* plain = nullptr; // a template with no breakable view
    Hivora::DrawingManager* draw = nullptr;
};

} // namespace

TEST(HivoraLevelRules, TheContentCheckRejectsEachKindOfUnplayableLevel)
{
    // A null field means that no error is expected. Nine bees against eight entry points is one
    // too many. Appending an empty reference after the valid one puts the fault at index 1, so the
    // expected name ends in [1]. A pen limit of 12 disagrees with the level's 10, while a pen
    // limit of 10 agrees and passes.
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
        {"a missing aim point", [](LevelTemplate& t) { t.pet->randomTarget.emplace_back(); }, "Player.randomTarget[1]"},
        {"a missing second skin", [](LevelTemplate& t) { t.pet->skins.emplace_back(); }, "Player.skins[1]"},
        {"a skin that cannot break", [](LevelTemplate& t) { t.pet->skins[0] = t.plain; }, "Player.skins[0]"},
        {"the pen's own ink is not the level's", [](LevelTemplate& t) { t.draw->lenghLimit = 12.0f; },
         "Hivora.DrawingManager.lenghLimit"},
        {"the pen takes the level's ink", [](LevelTemplate& t) { t.draw->lenghLimit = 10.0f; }, nullptr},
    };
    for (const auto& c : cases) {
        // A fresh scene and template for each case keep one breakage from leaking into the next.
        HivoraTestScene scene;
        LevelTemplate level(scene.app);
        c.breakIt(level);
        engine::ContentErrors errors;
        CheckHivoraTemplate("Levels/Level-X", *level.root, errors);
        if (!c.field) {
            // GoogleTest evaluates the streamed message only when the check fails, so front() is
            // not called on an empty list.
            EXPECT_TRUE(errors.empty()) << c.name << ": " << errors.front().ToString();
            continue;
        }
        // Exactly one error is required, so a single fault must not set off follow-up errors.
        // ASSERT also leaves the test before errors[0] could be read from an empty list.
        ASSERT_EQ(errors.size(), 1u) << c.name;
        EXPECT_EQ(errors[0].where, c.field) << c.name;
    }
}

// The rules across a folder of templates: each fixture folder names its problem.
TEST(HivoraLevelRules, TheLevelSetHasNoGapAndNoInkPastTheDrawingCutOff)
{
    namespace fs = std::filesystem;
    // The text starts with a comment line, so the check has to read JSON that has comments in it.
    auto level = [](int ink) {
        return "// a level\n{\"name\": \"L\", \"components\": [{\"type\": \"LevelController\", \"fields\": "
               "{\"LineLenghLimit\": " +
               std::to_string(ink) + "}}]}";
    };
    // A minimal scene whose game manager carries the cut-off that the levels' ink is compared
    // with.
    auto scene = [](int cutOff) {
        return "{\"objects\": [{\"name\": \"GM\", \"components\": [{\"type\": \"Hivora.GameManager\", "
               "\"fields\": {\"lineLenghtLimitDrawing\": " +
               std::to_string(cutOff) + "}}]}]}";
    };
    // Problems are named without the .json ending, also for a level whose file exists. With levels
    // 1 and 3 present, the gap is reported as Level-2. Ink of 31 against a cut-off of 30 fails, 30
    // against 30 passes, and a cut-off of 0 means none, so 300 passes. The first cases have no
    // scene file at all, and that adds no problem.
    const struct
    {
        const char* name;
        std::map<std::string, std::string> files;
        std::vector<std::string> problemFiles;
    } cases[] = {
        {"complete", {{"Levels/Level-1.json", level(20)}, {"Levels/Level-2.json", level(25)}}, {}},
        {"a gap", {{"Levels/Level-1.json", level(20)}, {"Levels/Level-3.json", level(20)}}, {"Levels/Level-2"}},
        {"no first level", {{"Levels/Level-2.json", level(20)}}, {"Levels/Level-1"}},
        {"ink past the cut-off",
         {{"Levels/Level-1.json", level(20)}, {"Levels/Level-2.json", level(31)}, {"Scenes/Hivora.json", scene(30)}},
         {"Levels/Level-2"}},
        {"ink at the cut-off", {{"Levels/Level-1.json", level(30)}, {"Scenes/Hivora.json", scene(30)}}, {}},
        {"no cut-off", {{"Levels/Level-1.json", level(300)}, {"Scenes/Hivora.json", scene(0)}}, {}},
    };
    for (const auto& c : cases) {
        // The process id keeps test processes that run at the same time out of each other's
        // folder. The cases share the name, so it is cleared before use as well: a file left by an
        // interrupted run would otherwise join the level set.
        const fs::path dir = fs::temp_directory_path() / ("hivora-set-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        for (const auto& [name, text] : c.files) {
            // An output stream does not create missing folders, so Levels and Scenes are made
            // first.
            fs::create_directories((dir / name).parent_path());
            // The temporary stream closes at the end of this statement, so the text is on disk
            // before the check reads it.
            std::ofstream(dir / name) << text;
        }
        std::vector<std::string> problemFiles;
        for (const engine::ContentError& e : CheckHivoraLevelSet(dir.string()))
            problemFiles.push_back(e.file);
        // Comparing whole lists also catches extra, repeated or reordered problems.
        EXPECT_EQ(problemFiles, c.problemFiles) << c.name;
        fs::remove_all(dir);
    }
}
