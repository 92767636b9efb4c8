/*
 * Registers the game, runs the content checker with the level layout check over the whole content
 * folder, and confirms which scene the game starts in.
 */
#include "app/GameSetup.h"
#include "app/LevelLayoutCheck.h"

#include "engine/content/CheckContent.h"

#include <gtest/gtest.h>

#include <sstream>

TEST(Content, EveryFileOfTheContentFolderLoadsWithoutProblems)
{
    ASSERT_TRUE(app::RegisterGame({}));
    std::ostringstream report;
    EXPECT_EQ(engine::RunCheckContent(TUMBLA_CONTENT_DIR, report, {app::CheckLevelLayouts}), 0) << report.str();
}

TEST(Content, TheGameStartsInTheLoadingScene)
{
    ASSERT_TRUE(app::RegisterGame({}));
    EXPECT_EQ(app::DefaultScene(), "Loading");
}
