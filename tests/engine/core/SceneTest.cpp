/*
 * Checks scene loading through a registry of two small scenes, A and B. The fixture registers a
 * builder for each, which creates two recorded objects and notes when it is done. Tests request a
 * load, run frames and compare the log, the active scene or the async operation's state. A request
 * takes effect in a later frame, never inside the call.
 */
#include "Recorder.h"
#include "support/HeadlessApp.h"

#include "engine/core/ObjectApi.h"
#include "engine/scenes/SceneManager.h"

#include <gtest/gtest.h>

using namespace engine;
using testing_support::HeadlessApp;
using Log = std::vector<std::string>;

namespace {

Log* gLog = nullptr;

class SceneTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        gLog = &log;
        // The registry is static and outlives a single test, so it is emptied here and again in
        // TearDown to keep scenes from leaking between tests.
        SceneManager::ClearRegistry();
        SceneManager::SetBuildList({"A", "B"});
        for (const char* name : {"A", "B"}) {
            // The capture turns the char pointer into a std::string held by the builder, which the
            // name + "1" concatenations need.
            SceneManager::Register(name, [name = std::string(name)](const Scene&) {
                // Both objects exist before either Awake runs.
                GameObject& first = GameObject::Create(name + "1");
                GameObject& second = GameObject::Create(name + "2");
                AddRecorder(first, *gLog, name + "1");
                AddRecorder(second, *gLog, name + "2");
                gLog->push_back(std::string("built ") + name);
            });
        }
    }
    void TearDown() override { SceneManager::ClearRegistry(); }

    Log log; // outlives the app: shutdown still writes to it
    HeadlessApp app;
};

} // namespace

TEST_F(SceneTest, LoadTakesEffectNextFrameAwakeAllBeforeAnyStart)
{
    SceneManager::LoadScene("A");
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(SceneManager::GetActiveScene().name, "Untitled");
    app.RunFrames(1);
    // The builder's own entry comes first although it is pushed last in the builder: the hooks are
    // held back until it returns. Each object then gets Awake and OnEnable together, and the
    // Starts follow once both are awake.
    EXPECT_EQ(log, (Log{"built A", "A1:Awake", "A1:OnEnable", "A2:Awake", "A2:OnEnable", "A1:Start", "A2:Start"}));
    EXPECT_EQ(SceneManager::GetActiveScene().name, "A");
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex, 0);
}

TEST_F(SceneTest, OldSceneIsDestroyedAndDontDestroyOnLoadSurvives)
{
    SceneManager::LoadScene(0);
    app.RunFrames(1);
    GameObject& keeper = GameObject::Create("keeper");
    DontDestroyOnLoad(&keeper);
    // A Ref compares equal to null once its object is destroyed, which a raw pointer could not
    // show.
    Ref<GameObject> old(GameObject::Find("A1"));
    std::vector<std::string> events;
    SceneManager::AddSceneUnloaded([&](const Scene& s) { events.push_back("unloaded " + s.name); });
    SceneManager::AddSceneLoaded([&](const Scene& s, LoadSceneMode) { events.push_back("loaded " + s.name); });
    // Drops the hooks from loading A, so the first entry left is the start of its teardown.
    log.clear();
    SceneManager::LoadScene("B");
    app.RunFrames(1);
    EXPECT_EQ(old, nullptr);
    EXPECT_NE(GameObject::Find("keeper"), nullptr);
    EXPECT_EQ(events, (std::vector<std::string>{"unloaded A", "loaded B"}));
    EXPECT_EQ(log.front(), "A1:OnDisable");
}

TEST_F(SceneTest, HeldAsyncLoadStopsAtNinetyPercentAndStallsTheQueue)
{
    auto first = SceneManager::LoadSceneAsync("A");
    first->allowSceneActivation = false;
    auto second = SceneManager::LoadSceneAsync("B");
    // However many frames pass, the held load stays at 0.9, and B waits behind it although its own
    // activation was never held.
    app.RunFrames(5);
    EXPECT_FLOAT_EQ(first->progress, 0.9f);
    EXPECT_FALSE(first->isDone);
    EXPECT_FALSE(second->isDone);
    EXPECT_EQ(SceneManager::GetActiveScene().name, "Untitled");
    first->allowSceneActivation = true;
    app.RunFrames(1);
    EXPECT_TRUE(first->isDone);
    EXPECT_EQ(SceneManager::GetActiveScene().name, "A");
    app.RunFrames(2);
    EXPECT_TRUE(second->isDone);
    EXPECT_EQ(SceneManager::GetActiveScene().name, "B");
}

TEST_F(SceneTest, UnknownSceneLogsAndKeepsTheCurrentOne)
{
    LogCapture capture;
    SceneManager::LoadScene("Nowhere");
    // The build list has only indices 0 and 1, so this fails like the unknown name above and the
    // message is counted twice.
    SceneManager::LoadScene(7);
    app.RunFrames(1);
    EXPECT_EQ(SceneManager::GetActiveScene().name, "Untitled");
    EXPECT_EQ(capture.Count("couldn't be loaded"), 2);
}

TEST_F(SceneTest, ReloadingTheActiveSceneMakesFreshInstances)
{
    SceneManager::LoadScene("A");
    app.RunFrames(1);
    Ref<GameObject> before(GameObject::Find("A1"));
    log.clear();
    SceneManager::LoadScene("A");
    app.RunFrames(1);
    EXPECT_EQ(before, nullptr);
    EXPECT_NE(GameObject::Find("A1"), nullptr);
    EXPECT_NE(std::find(log.begin(), log.end(), "A1:Awake"), log.end());
}
