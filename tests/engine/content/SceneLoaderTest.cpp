#include "ContentTestTypes.h"

#include "engine/content/SceneLoader.h"
#include "engine/core/ObjectApi.h"
#include "engine/scenes/SceneManager.h"

#include <gtest/gtest.h>

using namespace content_test;

namespace {
class SceneLoaderTest : public ::testing::Test
{
protected:
    void SetUp() override { SceneLoader::Install(); }
    void TearDown() override { SceneManager::ClearRegistry(); }
    ContentFixture f;
};
} // namespace

TEST_F(SceneLoaderTest, BuildListComesFromContent)
{
    EXPECT_EQ(SceneManager::BuildList(), (std::vector<std::string>{"Menu", "Play"}));
    EXPECT_TRUE(SceneManager::Exists("Play"));
    EXPECT_FALSE(SceneManager::Exists("Nowhere"));
}

TEST_F(SceneLoaderTest, LoadsByNameAndByBuildIndex)
{
    SceneManager::LoadScene("Menu");
    f.RunFrame();
    EXPECT_EQ(SceneManager::GetActiveScene().name, "Menu");
    GameObject* menu = GameObject::Find("Menu Root");
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->GetComponent<TestController>()->title, "Menu");
    EXPECT_TRUE(menu->GetComponent<TestController>()->IsAwake());

    SceneManager::LoadScene(1);
    f.RunFrame();
    EXPECT_EQ(SceneManager::GetActiveScene().name, "Play");
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex, 1);
    EXPECT_EQ(GameObject::Find("Menu Root"), nullptr);
    GameObject* game = GameObject::Find("Game");
    ASSERT_NE(game, nullptr);
    GameObject* trail = GameObject::Find("Trail");
    ASSERT_NE(trail, nullptr);
    EXPECT_EQ(game->GetComponent<TestController>()->target.Get(), trail)
        << "scene references start at a root's name and reach into template copies";
    EXPECT_EQ(trail->transform().parent()->gameObject().name, "Stage");
    GameObject* level = GameObject::Find("Level 1");
    ASSERT_NE(level, nullptr) << "a template placed in a scene keeps its name";
    EXPECT_EQ(level->transform().position(), Vector3(0, -3, 0));
    auto* e1 = level->transform().Find("Enemies/Enemy (1)")->gameObject().GetComponent<TestEnemy>();
    EXPECT_EQ(e1->controller.Get(), level->GetComponent<TestController>());
    EXPECT_TRUE(e1->IsAwake());
}

TEST_F(SceneLoaderTest, BrokenSceneLoadsWhatItCanAndSaysWhy)
{
    Resources::SetContentRoot(Fixtures("broken"));
    LogCapture log;
    SceneManager::LoadScene("Cut");
    f.RunFrame();
    EXPECT_EQ(SceneManager::GetActiveScene().name, "Cut");
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Scenes/Cut: not valid JSON"));
}
