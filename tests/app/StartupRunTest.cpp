/*
 * Runs the app headless from a cold start and judges it by the JSON-lines trace it leaves behind.
 * SetUp fills a set of run options, a test adjusts them, RunHeadless returns an exit code when the
 * run is over, and Events then reads the trace back. The cases cover how the loading scene gives
 * way to the game scene: with no remote config address set, with a server that hangs, with the
 * network off, and when the run starts in the game scene itself.
 */
#include "app/HeadlessRunner.h"

#include "support/LoopbackServer.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

// A headless cold start from the build list's first scene, on a fresh store.
class StartupRun : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Process id plus test name, so that tests running side by side do not share a data folder
        // or a trace.
        dir = fs::temp_directory_path() / ("tumbla-startup-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir);
        options.headless = true;
        options.dataDir = (dir / "data").string();
        options.tracePath = (dir / "trace.jsonl").string();
        // Has to outlast the fallback, which is expected at 10 s, with time left for the game
        // scene to load.
        options.seconds = 12;
    }
    void TearDown() override { fs::remove_all(dir); }

    // Reads the trace file anew on each call, so it is of use only after RunHeadless has returned.
    // An empty step matches all events of the type, and a missing file gives an empty list.
    std::vector<nlohmann::json> Events(const std::string& type, const std::string& step = "")
    {
        std::vector<nlohmann::json> out;
        std::ifstream in(options.tracePath);
        for (std::string line; std::getline(in, line);) {
            auto e = nlohmann::json::parse(line);
            if (e["type"] == type && (step.empty() || e.value("step", "") == step))
                out.push_back(e);
        }
        return out;
    }
    std::vector<std::string> ScenesLoaded()
    {
        std::vector<std::string> names;
        for (const auto& e : Events("scene_load"))
            names.push_back(e["scene"]);
        return names;
    }

    fs::path dir;
    app::RunOptions options;
};

} // namespace

TEST_F(StartupRun, WithoutARemoteConfigServerTheLoadingScreenIsReleasedAtOnceAndOnce)
{
    ASSERT_EQ(app::RunHeadless(options), 0);
    EXPECT_EQ(ScenesLoaded(), (std::vector<std::string>{"Loading", "GamePlay"}));
    // The faulted fetch releases at once and the later decision asks again within the 0.5 s fill:
    // one release, one activation.
    int asked = 0;
    for (const auto& e : Events("log"))
        asked += e["message"].get<std::string>().find("load scene imediately:Loading") != std::string::npos;
    EXPECT_EQ(asked, 2);
    // Asserted rather than expected, because the next line indexes the first element.
    ASSERT_EQ(Events("loading", "release").size(), 1u);
    EXPECT_LT(Events("loading", "release")[0]["realtime"].get<double>(), 1.0);
    EXPECT_EQ(Events("loading", "activate").size(), 1u);
    EXPECT_TRUE(Events("loading", "fallback").empty());
    EXPECT_EQ(Events("mediation_init").size(), 1u);
}

TEST_F(StartupRun, AChainThatNeverAnswersIsCutShortByTheFallback)
{
    testing_support::LoopbackServer server([](auto&) {});
    server.Hang();
    options.sdk.remoteConfigUrl = server.Url();
    ASSERT_EQ(app::RunHeadless(options), 0);
    ASSERT_EQ(Events("loading", "fallback").size(), 1u);
    EXPECT_NEAR(Events("loading", "fallback")[0]["realtime"].get<double>(), 10.0, 0.1);
    EXPECT_EQ(ScenesLoaded(), (std::vector<std::string>{"Loading", "GamePlay"}));
}

TEST_F(StartupRun, OfflineAtStartTheDialogPausesTheLoadingSceneAndTheFallbackStillReleasesIt)
{
    options.network = "off";
    options.scriptPath = (dir / "script.json").string();
    // The network returns at 11 s, after the fallback is due at about 10 s, so the fallback has to
    // work while the game is still offline.
    std::ofstream(options.scriptPath) << R"([{"t": 11.0, "action": "network", "value": true}])";
    ASSERT_EQ(app::RunHeadless(options), 0);
    const auto network = Events("network");
    ASSERT_GE(network.size(), 1u);
    EXPECT_FALSE(network[0]["online"].get<bool>());
    // Real time: the pause of the offline dialog does not hold the player on the loading screen.
    ASSERT_EQ(Events("loading", "fallback").size(), 1u);
    EXPECT_EQ(ScenesLoaded(), (std::vector<std::string>{"Loading", "GamePlay"}));
}

TEST_F(StartupRun, StartingInTheGameSceneMakesNoLoadingScreen)
{
    options.scene = "GamePlay";
    options.seconds = 4;
    ASSERT_EQ(app::RunHeadless(options), 0);
    EXPECT_EQ(ScenesLoaded(), (std::vector<std::string>{"GamePlay"}));
    EXPECT_TRUE(Events("loading").empty());
}
