/*
 * Starts app::RunHeadless with the options a fixture prepares and judges the run from outside: by
 * its exit code and by the files it leaves behind, above all the trace with one JSON object per
 * line. The fixture gives a test its own temporary folder for data, script and trace and removes
 * it afterwards. A test writes its script if it needs one, runs, then picks events out of the
 * trace by type. Runs inside one test share the data folder, so stored preferences carry over
 * between them. Two tests also listen to trace events while the run is still going.
 */
#include "app/HeadlessRunner.h"

#include "engine/prefs/DataDir.h"
#include "engine/prefs/DataDirLock.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/services/Trace.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sqlite3.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

namespace fs = std::filesystem;

namespace {

class HeadlessRun : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Process id and test name together keep test processes running side by side out of each
        // other's folders.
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
        // The stream is a temporary, so the file is flushed and closed at the end of that
        // statement, before the path is handed to a run.
        auto path = dir / name;
        std::ofstream(path) << text;
        return path.string();
    }
    std::vector<nlohmann::json> TraceOf(const std::string& type)
    {
        std::vector<nlohmann::json> out;
        std::ifstream in(options.tracePath);
        for (std::string line; std::getline(in, line);) {
            // The parser throws on a line that is not whole JSON, so a torn trace fails the test
            // instead of being skipped.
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
    // Only an upper bound: 30 seconds would be 1800 frames, so a count of 60 shows that the action
    // ended the run.
    options.seconds = 30;
    ASSERT_EQ(app::RunHeadless(options), 0);
    auto ends = TraceOf("run_end");
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_TRUE(ends[0]["quit"].get<bool>());
    EXPECT_EQ(ends[0]["frames"], 60); // the quit frame is the last one run
    auto scripted = TraceOf("script");
    ASSERT_EQ(scripted.size(), 2u);
    EXPECT_EQ(scripted[0]["action"], "network");
    // At sixty frames a second 0.1 s falls on frame 6, just as the quit at 1.0 s falls on frame
    // 60.
    EXPECT_EQ(scripted[0]["frame"], 6);
    EXPECT_EQ(TraceOf("scene_load").size(), 1u);
    EXPECT_FALSE(TraceOf("log").empty());
    // Filtered by key, because the check is about one write of the demo's counter and not about
    // the total number of preference writes.
    std::vector<nlohmann::json> writes;
    for (const auto& w : TraceOf("pref_set"))
        if (w["key"] == "demo_launches") // the advertising layer stores its own keys besides
            writes.push_back(w);
    ASSERT_EQ(writes.size(), 1u);
    EXPECT_EQ(writes[0]["value"], 1);
}

TEST_F(HeadlessRun, TheStoreOfTheDataDirCarriesOverBetweenRuns)
{
    options.frames = 3;
    // The first two runs get no trace path. It is set again before the third, so the events read
    // below belong to that run alone.
    options.tracePath.clear();
    ASSERT_EQ(app::RunHeadless(options), 0);
    ASSERT_EQ(app::RunHeadless(options), 0);
    options.tracePath = (dir / "trace.jsonl").string();
    ASSERT_EQ(app::RunHeadless(options), 0);
    auto writes = TraceOf("pref_set");
    ASSERT_EQ(writes.size(), 1u);
    // A count of 3 is possible only if the third run read what the second had stored; a fresh
    // store would give 1, as in the test above.
    EXPECT_EQ(writes[0]["value"], 3);
}

TEST_F(HeadlessRun, RunsThatCannotStartSayWhyInTheExitCode)
{
    // An ordinary file, later used as if it were a folder: no frames folder can be created beneath
    // it.
    Write("a-file", "");
    const fs::path emptyContent = dir / "empty-content";
    fs::create_directories(emptyContent);
    const fs::path brokenContent = dir / "broken-content";
    fs::create_directories(brokenContent / "Scenes");
    // The build list itself is valid and names a scene whose file is a lone opening brace, so the
    // failure comes from parsing the scene and not from looking it up.
    std::ofstream(brokenContent / "Scenes" / "BuildList.json") << R"(["Cut"])";
    std::ofstream(brokenContent / "Scenes" / "Cut.json") << "{";
    // Declared outside the table because the lock has to be held while RunHeadless runs, after the
    // callback that took it has returned.
    std::unique_ptr<engine::DataDirLock> otherGame;
    const struct
    {
        const char* name;
        std::function<void(app::RunOptions&)> change;
        // The table expects 2 for option values that make no sense in themselves, such as zero
        // frames or a NaN duration, and 3 for runs whose options are well formed but whose scene,
        // script, folder or output cannot be used.
        int code;
    } cases[] = {
        {"unknown scene", [](app::RunOptions& o) { o.scene = "NoSuchScene"; }, 3},
        {"broken script", [this](app::RunOptions& o) { o.scriptPath = Write("bad.json", "[{"); }, 3},
        {"invalid script", [this](app::RunOptions& o) { o.scriptPath = Write("bad2.json", R"([{"action":"x"}])"); }, 3},
        {"unwritable trace", [this](app::RunOptions& o) { o.tracePath = (dir / "missing" / "t.jsonl").string(); }, 3},
        {"trace on a full disk", [](app::RunOptions& o) { o.tracePath = "/dev/full"; }, 3},
        {"empty content folder", [&](app::RunOptions& o) { o.contentDir = emptyContent.string(); }, 3},
        {"scene that is no JSON",
         [&](app::RunOptions& o) {
             o.contentDir = brokenContent.string();
             o.scene = "Cut";
         },
         3},
        {"unwritable frames folder",
         [this](app::RunOptions& o) {
             // Frame 2 lies within the three frames of the run, so the request to save it is one
             // the run would reach.
             o.saveFrames = {2};
             o.saveFramesDir = (dir / "a-file" / "frames").string();
         },
         3},
        {"zero frame time", [](app::RunOptions& o) { o.frameTime = 0; }, 2},
        {"zero frames", [](app::RunOptions& o) { o.frames = 0; }, 2},
        {"zero seconds", [](app::RunOptions& o) { o.seconds = 0.0; }, 2},
        {"nan seconds", [](app::RunOptions& o) { o.seconds = std::nan(""); }, 2},
        {"endless seconds", [](app::RunOptions& o) { o.seconds = 1e300; }, 2},
        {"level zero", [](app::RunOptions& o) { o.level = 0; }, 2},
        {"another game on the data folder",
         [&otherGame](app::RunOptions& o) {
             // A failed assertion here leaves only the callback; the loop still goes on to run the
             // case.
             ASSERT_EQ(engine::DataDirLock::Acquire(o.dataDir, otherGame), engine::DataDirLock::Result::Acquired);
         },
         3},
        {"unwritable frame stats",
         [this](app::RunOptions& o) { o.frameStatsPath = (dir / "missing" / "s.csv").string(); }, 3},
    };
    for (const auto& c : cases) {
        // Working on a copy keeps one case's change out of the next.
        app::RunOptions o = options;
        // Set before the change is applied, so that the zero frames case can override it. It also
        // keeps a case that starts against expectation down to three frames.
        o.frames = 3;
        c.change(o);
        EXPECT_EQ(app::RunHeadless(o), c.code) << c.name;
    }
}

// A run killed at any moment keeps its trace up to the last whole frame: when a frame begins,
// every event of the frames before it is in the file.
TEST_F(HeadlessRun, TheTraceIsOnDiskAtTheEndOfEveryFrame)
{
    // The action falls on frame 6 of 12, which leaves whole frames after it in which the file can
    // be looked at.
    options.scriptPath = Write("script.json", R"([{"t": 0.1, "action": "network", "value": false}])");
    options.frames = 12;
    bool checked = false;
    std::string onDisk;
    // The listener waits for the first event of frame 8 or later that is not a script event. By
    // then frame 6 has ended, so its script event has to be in the file.
    const int id = engine::Trace::AddListener([&](const nlohmann::json& e) {
        if (e["type"] == "script" || checked || e["frame"].get<long long>() < 8)
            return;
        checked = true;
        // Read from inside the run, through a separate stream: this sees what a killed process
        // would leave, not what closing the trace at the end would add.
        std::ifstream in(options.tracePath);
        onDisk.assign(std::istreambuf_iterator<char>(in), {});
    });
    ASSERT_EQ(app::RunHeadless(options), 0);
    engine::Trace::RemoveListener(id);
    ASSERT_TRUE(checked);
    EXPECT_NE(onDisk.find(R"("type":"script")"), std::string::npos) << onDisk;
    // A closing newline means that the last line on disk is complete.
    EXPECT_EQ(onDisk.back(), '\n');
}

TEST_F(HeadlessRun, StopSignalsEndTheRunCleanlyWithTheirExitCode)
{
    for (const int signal : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(signal);
        // Far longer than needed, at 60000 frames, so only the signal can end the run early.
        options.seconds = 1000;
        options.scriptPath = Write("script.json", R"([{"t": 0.15, "action": "network", "value": false}])");
        const int id = engine::Trace::AddListener([&](const nlohmann::json& e) {
            if (e["type"] == "script")
                std::raise(signal);
        });
        // The usual shell convention for a process ended by a signal: SIGTERM, 15, gives 143 and
        // SIGINT, 2, gives 130.
        EXPECT_EQ(app::RunHeadless(options), 128 + signal);
        // Must happen before the next pass. Otherwise the second run would have two listeners, the
        // older one referring to a signal variable that no longer exists.
        engine::Trace::RemoveListener(id);
        auto ends = TraceOf("run_end");
        // Both passes write to the same trace path, so a single run_end in the second one also
        // shows that a run starts its trace afresh instead of appending.
        ASSERT_EQ(ends.size(), 1u);
        EXPECT_EQ(ends[0]["signal"], signal);
        // The script event comes at 0.15 s, which is frame 9; the bound leaves two frames for the
        // run to notice the signal and stop.
        EXPECT_LE(ends[0]["frames"].get<int>(), 11);
        // The store was closed: SQLite folds its write-ahead log back when the last connection goes.
        EXPECT_TRUE(fs::exists(dir / "data" / "prefs.sqlite3"));
        EXPECT_FALSE(fs::exists(dir / "data" / "prefs.sqlite3-wal"));
    }
}

TEST_F(HeadlessRun, TheLevelOptionPlaysThatLevelAndReportsIt)
{
    options.scene = "GamePlay";
    options.level = 3;
    options.frames = 5;
    ASSERT_EQ(app::RunHeadless(options), 0);
    // One load and no more: level 3 is entered directly, not by way of another level.
    auto loads = TraceOf("level_load");
    ASSERT_EQ(loads.size(), 1u);
    EXPECT_EQ(loads[0]["level"], 3);
    EXPECT_EQ(loads[0]["playLevel"], 3);
}

// The game's pointer follows the finger a few frames behind: a stroke keeps its last segment
// only if the release waits for it, whatever the stroke's duration.
TEST_F(HeadlessRun, AStrokeDrawsAllTheWayToItsLastPoint)
{
    // Zero puts both points at the same moment, the hardest case for a pointer that lags; half a
    // second spreads them over about thirty frames.
    for (const char* duration : {"0", "0.5"}) {
        SCOPED_TRACE(duration);
        options.scene = "GamePlay";
        options.level = 1;
        options.seconds = 2;
        options.scriptPath =
            Write("stroke.json", std::string(R"([{"t": 0.5, "action": "stroke", )") +
                                     R"("world": [[-2.4, 1], [0, 1]], "duration": )" + duration + "}]");
        ASSERT_EQ(app::RunHeadless(options), 0);
        const auto dots = TraceOf("dot");
        // The stroke runs from x -2.4 to 0. Eleven steps of 0.2 lead to -0.2, and the tolerance is
        // a quarter of a step, so a stroke that stops one dot short, at -0.4, fails.
        ASSERT_FALSE(dots.empty());
        // Dots are laid 0.2 apart, from the first point on.
        EXPECT_NEAR(dots.back()["x"].get<double>(), -0.2, 0.05);
        EXPECT_EQ(TraceOf("stroke_end").size(), 1u);
    }
}

TEST_F(HeadlessRun, AStoreThatCannotBeWrittenIsPlayedOnAndThePlayerIsToldOnce)
{
    options.frames = 3;
    options.tracePath.clear();
    ASSERT_EQ(app::RunHeadless(options), 0); // the demo counts its launches
    // Leaves this process without a store before the file is locked from outside.
    engine::PlayerPrefs::SetStore(nullptr);

    // Another process in exclusive locking mode keeps every other connection out, readers too.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(engine::PrefsFilePath(options.dataDir).c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "PRAGMA locking_mode = EXCLUSIVE; BEGIN EXCLUSIVE", nullptr, nullptr, nullptr),
              SQLITE_OK);
    options.tracePath = (dir / "trace.jsonl").string();
    options.frames = 5;
    EXPECT_EQ(app::RunHeadless(options), 0);
    // Closed only after the run, so the lock holds from its first frame to its last. Closing also
    // rolls back the open transaction.
    sqlite3_close(other);

    // Five frames pass with the store locked, yet one notice is expected: the message must not
    // come back with further frames.
    EXPECT_EQ(TraceOf("prefs_notice").size(), 1u);
    const auto writes = TraceOf("pref_set");
    ASSERT_EQ(writes.size(), 1u);
    // The first run stored 1, so 2 means that the count was known in spite of the lock. A run that
    // fell back to an empty store would write 1.
    EXPECT_EQ(writes[0]["value"], 2) << "the stored launch count was not read";
    // Detached here because TearDown deletes the database's folder right after the test body.
    engine::PlayerPrefs::SetStore(nullptr);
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
        // Splits at bare commas, with no handling of quotes. An empty field at the end of a line
        // is not produced, so a row without its last value comes out shorter than the header.
        for (std::string f; std::getline(fieldsIn, f, ',');)
            fields.push_back(f);
        rows.push_back(fields);
    }
    ASSERT_EQ(rows.size(), 6u); // the header and five frames
    const auto& header = rows[0];
    // A name's position in the header is used as the index into the data rows, which is why the
    // last row's width is compared with the header's before it is read.
    auto column = [&](const std::string& name) {
        const auto it = std::find(header.begin(), header.end(), name);
        EXPECT_NE(it, header.end()) << name;
        return static_cast<size_t>(it - header.begin());
    };
    // Called only for the check inside: a column that is missing or renamed is reported by name,
    // and the index is dropped.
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
