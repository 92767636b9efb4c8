/*
 * Runs the content checker over fixture folders and over small folders written on the spot, then
 * compares its return code and the report it writes to a stream. The code is 0 for a folder
 * without problems, 1 when something was reported and 3 when the folder does not exist. The test
 * types have to be registered before a check whose files name them, because the JSON refers to
 * components and configurations by registered name. A temporary folder carries the process id in
 * its name, so test processes running side by side do not write into each other's files.
 */
#include "ContentTestTypes.h"

#include "engine/content/CheckContent.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <unistd.h>

using namespace content_test;

TEST(CheckContent, GoodContentPasses)
{
    RegisterContentTestTypes();
    std::ostringstream out;
    EXPECT_EQ(RunCheckContent(Fixtures("good").string(), out), 0) << out.str();
    // Six JSON files and one asset claimed by a registered loader (Notes/Greeting.txt).
    EXPECT_EQ(out.str(), "check-content: 7 files, 0 problems\n");
}

TEST(CheckContent, AssetFilesGoThroughTheirLoaders)
{
    RegisterContentTestTypes();
    const auto dir = std::filesystem::temp_directory_path() / ("tumbla-check-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "Notes");
    // The unnamed stream closes at the end of the statement, so the file is on disk before the
    // check starts. Empty.txt counts although it holds no text, because a loader is registered for
    // .txt. Readme.md has no loader for its extension and is passed over, which leaves the count
    // at 1.
    std::ofstream(dir / "Notes" / "Empty.txt") << "";
    std::ofstream(dir / "Notes" / "Readme.md") << "not content";
    std::ostringstream out;
    RunCheckContent(dir.string(), out);
    std::filesystem::remove_all(dir);
    EXPECT_NE(out.str().find("check-content: 1 files"), std::string::npos) << out.str();
}

TEST(CheckContent, EveryProblemIsReportedWithFileObjectAndField)
{
    RegisterContentTestTypes();
    std::ostringstream out;
    EXPECT_EQ(RunCheckContent(Fixtures("broken").string(), out), 1);
    const std::string report = out.str();
    // The fragments are searched for one by one, so the order of the report does not matter, and
    // the invalid JSON line stops before the parser's own detail. Five problems come from four
    // files because Level 12 holds two of them.
    for (const char* line : {
             "Config/Broken: TestConfig.startLives: expected a whole number, got \"many\"\n",
             "Level/Level 12: Root/Enemy (3): components[1] TestEnemy.speed: expected a number, got \"fast\"\n",
             "Level/Level 12: Root/Fan: components[0]: unknown component 'FanControler'\n",
             "Scenes/BuildList: [0]: no scene file Scenes/Lost.json\n",
             "Scenes/Cut: not valid JSON",
             "check-content: 4 files, 5 problems\n",
         })
        EXPECT_NE(report.find(line), std::string::npos) << line << "\nin:\n" << report;
}

TEST(CheckContent, RunsInsideALiveRuntimeAndLeavesItClean)
{
    ContentFixture f;
    const size_t before = f.runtime.ObjectCount();
    std::ostringstream out;
    EXPECT_EQ(RunCheckContent(Fixtures("good").string(), out), 0) << out.str();
    // A frame runs before the objects are counted again, so whatever the runtime clears away
    // during a frame is gone by then.
    f.RunFrame();
    EXPECT_EQ(f.runtime.ObjectCount(), before);
    EXPECT_EQ(Resources::ContentRoot(), Fixtures("good"));
}

// Numbers past what their fields hold would reach physics and the renderer as infinities.
TEST(CheckContent, NumbersMustBeFiniteAndFitTheirFields)
{
    RegisterContentTestTypes();
    const auto dir = std::filesystem::temp_directory_path() / ("tumbla-check-far-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "Level");
    // The numbers are valid JSON and fit a double, but a float ends near 3.4e38, so 1e300 and 1e39
    // are too large and -1e39 is too small. One sits in a position, one in a component field and
    // one in a scale, which makes three problems in one file.
    std::ofstream(dir / "Level" / "Far.json") << R"({
        "name": "Root",
        "children": [
            {"name": "Main Camera", "position": [1e300, 0, -10]},
            {"name": "Enemy", "components": [{"type": "TestEnemy", "fields": {"speed": -1e39}}]},
            {"name": "Tinted", "scale": [1, 1e39, 1]}
        ]
    })";
    std::ostringstream out;
    EXPECT_EQ(RunCheckContent(dir.string(), out), 1);
    std::filesystem::remove_all(dir);
    for (const char* line : {
             "Root/Main Camera: position: [0]: expected a number between -3.4e+38 and 3.4e+38, got 1e+300",
             "Root/Enemy: components[0] TestEnemy.speed: expected a number between",
             "Root/Tinted: scale: [1]: expected a number between",
             "check-content: 1 files, 3 problems",
         })
        EXPECT_NE(out.str().find(line), std::string::npos) << line << "\nin:\n" << out.str();
}

TEST(CheckContent, AFolderWithNothingToCheckIsAProblem)
{
    const auto dir = std::filesystem::temp_directory_path() / ("tumbla-check-empty-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    std::ostringstream out;
    EXPECT_EQ(RunCheckContent(dir.string(), out), 1);
    // A folder that is missing gets its own code, 3, while the existing but empty one above gets
    // 1.
    EXPECT_EQ(RunCheckContent((dir / "missing").string(), out), 3);
    std::filesystem::remove_all(dir);
    EXPECT_NE(out.str().find("no content files"), std::string::npos) << out.str();
}

TEST(CheckContent, ARuleAcrossFilesIsReportedAndCountedWithTheRest)
{
    RegisterContentTestTypes();
    std::ostringstream out;
    std::string seen;
    // The rule receives the checked folder as a string and returns errors of its own. The good set
    // has no problems by itself, so the single error returned here turns the result from 0 to 1
    // and the total into 1 problem, with the file count still 7.
    const ContentRule rule = [&](const std::string& dir) {
        seen = dir;
        return ContentErrors{{"Level/Level 9", "", "", "a near copy of Level/Level 3"}};
    };
    EXPECT_EQ(RunCheckContent(Fixtures("good").string(), out, {rule}), 1);
    EXPECT_EQ(seen, Fixtures("good").string());
    EXPECT_NE(out.str().find("Level/Level 9"), std::string::npos) << out.str();
    EXPECT_NE(out.str().find("7 files, 1 problems"), std::string::npos) << out.str();
}
