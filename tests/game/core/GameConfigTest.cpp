/*
 * Loads the game's configuration through the resource system and checks what arrives in the typed
 * objects. One test reads the authored asset and holds it to its ranges; the others write small
 * JSON files with Write and load those, to see a broken field reported and a scene object's
 * references resolved. The content root is shared state: SetUp points it at the authored content,
 * Write moves it to the scratch folder, and TearDown moves it back.
 */
#include "game/core/GameConfig.h"
#include "game/core/ControlPool.h"
#include "game/core/GameCoreTypes.h"
#include "game/core/GameData.h"

#include "support/HeadlessApp.h"

#include "engine/content/Instantiate.h"
#include "engine/content/Resources.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {
class GameConfigTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        RegisterGameCoreTypes();
        engine::Resources::SetContentRoot(TUMBLA_CONTENT_DIR);
    }
    void TearDown() override
    {
        // The root may still name the scratch folder, which the next line deletes, so it is moved
        // back first.
        engine::Resources::SetContentRoot(TUMBLA_CONTENT_DIR);
        std::filesystem::remove_all(mScratch);
    }

    // A content folder of the test's own.
    void Write(const std::string& path, const std::string& text)
    {
        // The path is given without its extension, in the same form that Load takes.
        const auto file = mScratch / (path + ".json");
        std::filesystem::create_directories(file.parent_path());
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // anything loads it.
        std::ofstream(file) << text;
        // From here on loads look in the scratch folder only, so a test must write each asset it
        // refers to.
        engine::Resources::SetContentRoot(mScratch);
    }

    testing_support::HeadlessApp app;

private:
    // The test's name is part of the folder's name, so tests of this fixture do not share files.
    std::filesystem::path mScratch = std::filesystem::temp_directory_path() /
                                     ("gamecore-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                                      "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
};
} // namespace

TEST_F(GameConfigTest, TheAuthoredAssetHasSixSkinsAndNinetyGrowingCheckTimes)
{
    std::shared_ptr<const GameConfig> config = engine::Resources::Load<GameConfig>("Config/GameConfig");
    ASSERT_NE(config, nullptr);
    ASSERT_EQ(config->shopConfig.size(), 6u);
    EXPECT_EQ(config->shopConfig[0].cost, 0); // the first skin is owned from the start
    for (size_t i = 0; i < config->shopConfig.size(); ++i) {
        const ShopItemData& skin = config->shopConfig[i];
        EXPECT_FALSE(skin.itemName.empty()) << i;
        ASSERT_NE(skin.mar, nullptr) << i;
        // Each skin must cost more than the one before; the first has none to compare with.
        if (i > 0) {
            EXPECT_GT(skin.cost, config->shopConfig[i - 1].cost) << i;
        }
    }
    ASSERT_EQ(config->timeCheckEndGame.size(), 90u);
    EXPECT_GE(config->timeCheckEndGame.front(), 6.0f);
    EXPECT_LE(config->timeCheckEndGame.back(), 12.0f);
    // Equal neighbours are allowed. As the values never fall, the limits on the first and last
    // hold all 90 between 6 and 12.
    for (size_t i = 1; i < config->timeCheckEndGame.size(); ++i)
        EXPECT_GE(config->timeCheckEndGame[i], config->timeCheckEndGame[i - 1]) << i;
    EXPECT_GE(config->startMoney, 0);
    EXPECT_LE(config->startMoney, 200);
    EXPECT_GE(config->winMoneyEachLevel, 50);
    EXPECT_LE(config->winMoneyEachLevel, 100);
}

TEST_F(GameConfigTest, ABrokenSkinIsReportedByFieldAndNothingLoads)
{
    // The second skin's cost is text where a number belongs. The list is one field, so the valid
    // first skin is lost with it.
    Write("Config/GameConfig", R"({"type": "GameConfig", "fields": {
        "shopConfig": [{"itemName": "Classic", "cost": 0}, {"itemName": "Cherry", "cost": "cheap"}]}})");
    engine::LogCapture log;
    std::shared_ptr<const GameConfig> config = engine::Resources::Load<GameConfig>("Config/GameConfig");
    EXPECT_TRUE(log.Contains("cost"));
    // Either outcome of the load is accepted, no config or one with the default list.
    if (config) {
        EXPECT_EQ(config->shopConfig.size(), 0u); // the broken field keeps its default
    }
}

TEST_F(GameConfigTest, ASceneObjectNamesTheAssetAndThePoolTemplates)
{
    // The skin's material is written inline here, while the holder below names its config and its
    // pool template by path.
    Write("Config/GameConfig", R"({"type": "GameConfig", "fields": {"startMoney": 150,
        "shopConfig": [{"itemName": "Classic", "mar": {"name": "Dot_Classic", "color": "#3a7bff"}}]}})");
    Write("Prefabs/Dot", R"({"name": "Dot", "components": []})");
    Write("Holder", R"({"name": "Holder", "components": [
        {"type": "GameData", "fields": {"config": "Config/GameConfig"}},
        {"type": "ControlPool", "fields": {"listPool": [{"type": "DOT", "number": 3, "go": {"asset": "Prefabs/Dot"}}]}}
    ]})");
    engine::GameObject* holder = engine::Instantiate(engine::Resources::Load<engine::GameObject>("Holder"), nullptr);
    ASSERT_NE(holder, nullptr);
    // GameData is asked through static calls, so this shows that the holder's component made its
    // config the current one.
    EXPECT_EQ(GameData::StartMoney(), 150);
    ASSERT_EQ(GameData::ShopConfig().size(), 1u);
    EXPECT_EQ(GameData::ShopConfig()[0].mar->name, "Dot_Classic");
    const auto* pools = holder->GetComponent<ControlPool>();
    ASSERT_NE(pools, nullptr);
    ASSERT_EQ(pools->listPool.size(), 1u);
    EXPECT_EQ(pools->listPool[0].type, POOL_TYPE::DOT);
    EXPECT_EQ(pools->listPool[0].number, 3);
    ASSERT_NE(pools->listPool[0].go, nullptr);
    EXPECT_EQ(pools->listPool[0].go->name, "Dot");
}
