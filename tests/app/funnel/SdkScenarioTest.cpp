/*
 * Plays the game scene from start to finish with a scripted player and a simulated ad SDK, then
 * checks the trace it produced. SetUp writes the simulation and script files that the run options
 * point to. Run prepares a data folder, starts the app on it and returns the parsed trace, which
 * goes to the funnel report and is compared with that of a second run. Nothing may differ between
 * the two except log lines that mention the folder.
 */
#include "app/FunnelReport.h"
#include "app/HeadlessRunner.h"

#include "engine/prefs/DataDir.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/prefs/SqlitePrefsStore.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

namespace fs = std::filesystem;

// The game scene run headless with a scripted SDK simulation: the player leaves and comes back,
// a resume interstitial shows behind the loading overlay, the player closes the card; the trace
// passes the funnel report and a second run with the same files repeats it exactly.
class SdkScenario : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The process id alone is enough while the tests of one process run in turn, because
        // TearDown removes the folder before the next SetUp.
        dir = fs::temp_directory_path() / ("tumbla-sdk-" + std::to_string(::getpid()));
        fs::create_directories(dir);
        options.headless = true;
        options.scene = "GamePlay";
        options.seconds = 14;
        options.sdk.simPath = Write("sim.json", R"({
            "consent": {"required": true, "answer": "player"},
            "mediation": {"interstitial": {"show": [{"duration": 3, "close": "player", "focus": "focus_first"}],
                                           "revenue": [0.004]}}
        })");
        // The player leaves and returns twice. The return at 3.2 s is the first after the start
        // and brings no ad; the one at 5.2 s does. The close at 10.5 s must fall after the card's
        // 3 s duration and before the run ends at 14 s.
        options.scriptPath = Write("script.json", R"([
            {"t": 1.0, "action": "consent", "value": true},
            {"t": 3.0, "action": "focus", "value": false},
            {"t": 3.2, "action": "focus", "value": true},
            {"t": 5.0, "action": "focus", "value": false},
            {"t": 5.2, "action": "focus", "value": true},
            {"t": 10.5, "action": "ad_close"}
        ])");
    }
    void TearDown() override { fs::remove_all(dir); }

    // Returns the full path, ready to be put into the options. The unnamed stream has closed by
    // then, so the text is on file.
    std::string Write(const std::string& name, const std::string& text)
    {
        std::ofstream(dir / name) << text;
        return (dir / name).string();
    }

    // Runs once in a fresh data folder where the player has drawn before; returns the trace lines.
    std::vector<nlohmann::json> Run(const std::string& name)
    {
        options.dataDir = (dir / name).string();
        options.tracePath = (dir / (name + ".jsonl")).string();
        fs::create_directories(options.dataDir);
        // The preference goes into the same folder the run will use, and the store is let go
        // before RunHeadless starts on that folder.
        engine::PlayerPrefs::SetStore(engine::SqlitePrefsStore::Open(engine::PrefsFilePath(options.dataDir)));
        engine::PlayerPrefs::SetInt("start_game", 1);
        engine::PlayerPrefs::SetStore(nullptr);
        // EXPECT and not ASSERT, because GoogleTest's fatal assertions cannot be used in a
        // function that returns a value.
        EXPECT_EQ(app::RunHeadless(options), 0);
        std::vector<nlohmann::json> events;
        std::ifstream in(options.tracePath);
        for (std::string line; std::getline(in, line);)
            events.push_back(nlohmann::json::parse(line));
        return events;
    }

    fs::path dir;
    app::RunOptions options;
};

TEST_F(SdkScenario, AnUnusableSimulationFileEndsTheRunWithThree)
{
    options.sdk.simPath = Write("bad.json", R"({"mediation": {"rewarded": {"show": [{"reward": "maybe"}]}}})");
    options.dataDir = (dir / "bad").string();
    EXPECT_EQ(app::RunHeadless(options), 3);
}

TEST_F(SdkScenario, AResumeAdBehindTheOverlayClosedByThePlayerPassesTheFunnelAndRepeats)
{
    const auto first = Run("first");
    const auto report = app::FunnelReport::FromEvents(first);
    // The streamed message is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(report.breaches.empty()) << report.breaches.front();
    EXPECT_EQ(report.formats.at("interstitial").displayed, 1);
    EXPECT_EQ(report.formats.at("interstitial").closed, 1);
    EXPECT_DOUBLE_EQ(report.formats.at("interstitial").revenue, 0.004);
    int overlays = 0, resumes = 0, closes = 0;
    for (const auto& e : first) {
        // The type is tested first for a reason: these events are const, and indexing a const JSON
        // object with a key it lacks is undefined behaviour. The && keeps the other keys from
        // being read on events of another type.
        overlays += e["type"] == "inter_loading" && e["shown"] == true;
        resumes += e["type"] == "resume_check" && e["shown"] == true;
        closes += e["type"] == "script" && e["action"] == "ad_close" && e["done"] == true;
    }
    EXPECT_EQ(overlays, 1);
    EXPECT_EQ(resumes, 1); // the first return after start is skipped; the ad's own return too
    EXPECT_EQ(closes, 1);
    EXPECT_TRUE(fs::exists(dir / "first" / "events.jsonl"));

    for (const auto& e : first)
        EXPECT_EQ(e.dump().find("desktop-interstitial"), std::string::npos) << e.dump(); // no unit id anywhere
    std::ifstream eventLog(dir / "first" / "events.jsonl");
    const std::string logged((std::istreambuf_iterator<char>(eventLog)), std::istreambuf_iterator<char>());
    EXPECT_EQ(logged.find("desktop-"), std::string::npos);

    const auto second = Run("second");
    // Equal sizes are asserted first, because the loop indexes both lists with the same i.
    ASSERT_EQ(first.size(), second.size());
    for (size_t i = 0; i < first.size(); ++i) {
        // Log lines that contain "first" are left out, since the second run's folder is called
        // "second" and a path in the message would differ. All other events must match to the last
        // character.
        if (first[i]["type"] != "log" || first[i]["message"].get<std::string>().find("first") == std::string::npos) {
            EXPECT_EQ(first[i].dump(), second[i].dump()) << i;
        }
    }
}
