/*
 * Loads configurations and text assets by path, without a file extension, and checks what comes
 * back and what is logged. A bad field costs only that field, while a missing file gives null and
 * an error.
 */
#include "ContentTestTypes.h"

#include <gtest/gtest.h>

#include <fstream>

using namespace content_test;

TEST(ConfigAsset, LoadsByPathWithFieldsAndDefaults)
{
    ContentFixture f;
    std::shared_ptr<const TestConfig> config = Resources::Load<TestConfig>("Config/GameConfig");
    ASSERT_NE(config, nullptr);
    EXPECT_EQ(config->startLives, 5);
    EXPECT_EQ(config->levelNames, (std::vector<std::string>{"Level 1", "Level 2"}));
    EXPECT_EQ(config->gravity, Vector2(0, -9.81f));
    EXPECT_EQ(config->name, "GameConfig");
    EXPECT_EQ(config->path, "Config/GameConfig");
    // Comparing the shared pointers compares addresses, so the second load must hand out the very
    // same object and not an equal one.
    EXPECT_EQ(Resources::Load<TestConfig>("Config/GameConfig"), config) << "cached";
}

TEST(ConfigAsset, BadFieldKeepsItsDefaultAndMissingFileGivesNull)
{
    ContentFixture f("broken");
    LogCapture log;
    auto config = Resources::Load<TestConfig>("Config/Broken");
    ASSERT_NE(config, nullptr);
    // The value 3 is the initializer in TestConfig: the text "many" is refused and the field is
    // left as constructed.
    EXPECT_EQ(config->startLives, 3);
    EXPECT_TRUE(
        log.Contains(LogLevel::Error, "Config/Broken: TestConfig.startLives: expected a whole number, got \"many\""));
    EXPECT_EQ(Resources::Load<TestConfig>("Config/Missing"), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Resources.Load('Config/Missing'): missing configuration"));
}

TEST(ConfigAsset, AssetsLoadThroughRegisteredLoaders)
{
    ContentFixture f;
    LogCapture log;
    auto note = Resources::Load<TextAsset>("Notes/Greeting");
    ASSERT_NE(note, nullptr);
    EXPECT_EQ(note->text, "hello from a text asset\n");
    EXPECT_EQ(note->name, "Greeting");
    // The message names the .txt extension because that is the one registered for TextAsset.
    EXPECT_EQ(Resources::Load<TextAsset>("Notes/Farewell"), nullptr);
    EXPECT_TRUE(log.Contains("missing asset 'Notes/Farewell' (no .txt file)"));
}
