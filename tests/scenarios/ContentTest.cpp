#include "ScenarioRun.h"

#include "app/GameSetup.h"

#include <gtest/gtest.h>

TEST(Content, TheGameStartsInTheGamePlayScene)
{
    ASSERT_TRUE(app::RegisterGame({}));
    EXPECT_EQ(app::DefaultScene(), "GamePlay");
}
