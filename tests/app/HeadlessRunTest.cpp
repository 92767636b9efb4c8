#include "app/HeadlessRunner.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {

class HeadlessRun : public ::testing::Test
{
protected:
    void SetUp() override
    {
        dir = fs::temp_directory_path() / ("tumbla-run-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir);
        options.headless = true;
        options.scene = "Demo"; // the build list starts with the game; these runs need the demo
        options.dataDir = (dir / "data").string();
        options.tracePath = (dir / "trace.jsonl").string();
    }
    void TearDown() override { fs::remove_all(dir); }

    std::string Write(const std::string& name, const std::string& text)
    {
        auto path = dir / name;
        std::ofstream(path) << text;
        return path.string();
    }
    std::vector<nlohmann::json> TraceOf(const std::string& type)
    {
        std::vector<nlohmann::json> out;
        std::ifstream in(options.tracePath);
        for (std::string line; std::getline(in, line);) {
            auto e = nlohmann::json::parse(line);
            if (e["type"] == type)
                out.push_back(e);
        }
        return out;
    }

    fs::path dir;
    app::RunOptions options;
};

} // namespace

TEST_F(HeadlessRun, ScriptInTraceOutAndTheQuitActionEndsTheRun)
{
    options.scriptPath = Write("script.json", R"([
        {"t": 0.1, "action": "network", "value": false},
        {"t": 1.0, "action": "quit"}
    ])");
    options.seconds = 30;
    ASSERT_EQ(app::RunHeadless(options), 0);
    auto ends = TraceOf("run_end");
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_TRUE(ends[0]["quit"].get<bool>());
    EXPECT_EQ(ends[0]["frames"], 60); // the quit frame is the last one run
    auto scripted = TraceOf("script");
    ASSERT_EQ(scripted.size(), 2u);
    EXPECT_EQ(scripted[0]["action"], "network");
    EXPECT_EQ(scripted[0]["frame"], 6);
    EXPECT_EQ(TraceOf("scene_load").size(), 1u);
    EXPECT_FALSE(TraceOf("log").empty());
    auto writes = TraceOf("pref_set");
    ASSERT_EQ(writes.size(), 1u);
    EXPECT_EQ(writes[0]["key"], "demo_launches");
    EXPECT_EQ(writes[0]["value"], 1);
}

TEST_F(HeadlessRun, TheStoreOfTheDataDirCarriesOverBetweenRuns)
{
    options.frames = 3;
    options.tracePath.clear();
    ASSERT_EQ(app::RunHeadless(options), 0);
    ASSERT_EQ(app::RunHeadless(options), 0);
    options.tracePath = (dir / "trace.jsonl").string();
    ASSERT_EQ(app::RunHeadless(options), 0);
    auto writes = TraceOf("pref_set");
    ASSERT_EQ(writes.size(), 1u);
    EXPECT_EQ(writes[0]["value"], 3);
}

TEST_F(HeadlessRun, RunsThatCannotStartExitWithThree)
{
    const struct
    {
        const char* name;
        std::function<void(app::RunOptions&)> change;
    } cases[] = {
        {"unknown scene", [](app::RunOptions& o) { o.scene = "NoSuchScene"; }},
        {"broken script", [this](app::RunOptions& o) { o.scriptPath = Write("bad.json", "[{"); }},
        {"invalid script", [this](app::RunOptions& o) { o.scriptPath = Write("bad2.json", R"([{"action":"x"}])"); }},
        {"unwritable trace", [this](app::RunOptions& o) { o.tracePath = (dir / "missing" / "t.jsonl").string(); }},
        {"zero frame time", [](app::RunOptions& o) { o.frameTime = 0; }},
        {"unwritable frame stats",
         [this](app::RunOptions& o) { o.frameStatsPath = (dir / "missing" / "s.csv").string(); }},
    };
    for (const auto& c : cases) {
        app::RunOptions o = options;
        o.frames = 3;
        c.change(o);
        EXPECT_EQ(app::RunHeadless(o), 3) << c.name;
    }
}

TEST_F(HeadlessRun, FrameStatsHaveARowPerFrameWithThePhysicsWorldsCounted)
{
    options.scene = "GamePlay";
    options.frames = 5;
    options.frameStatsPath = (dir / "stats.csv").string();
    ASSERT_EQ(app::RunHeadless(options), 0);
    std::ifstream in(options.frameStatsPath);
    std::vector<std::vector<std::string>> rows;
    for (std::string line; std::getline(in, line);) {
        std::vector<std::string> fields;
        std::stringstream fieldsIn(line);
        for (std::string f; std::getline(fieldsIn, f, ',');)
            fields.push_back(f);
        rows.push_back(fields);
    }
    ASSERT_EQ(rows.size(), 6u); // the header and five frames
    const auto& header = rows[0];
    auto column = [&](const std::string& name) {
        const auto it = std::find(header.begin(), header.end(), name);
        EXPECT_NE(it, header.end()) << name;
        return static_cast<size_t>(it - header.begin());
    };
    for (const char* name : {"work", "loads", "physics3d", "physics3d_step", "physics2d_step", "drawing", "rss_kb",
                             "bodies3d", "bodies2d", "dots"})
        column(name);
    const auto& last = rows.back();
    ASSERT_EQ(last.size(), header.size());
    EXPECT_EQ(last[0], "5");
    EXPECT_GT(std::stoi(last[column("bodies3d")]), 0); // the level's grumps
    EXPECT_GT(std::stoi(last[column("bodies2d")]), 0);
    EXPECT_GT(std::stod(rows[1][column("loads")]), 0.0); // the first frame builds the scene
}
