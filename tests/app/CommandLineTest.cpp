// The executable as a user meets it: exit codes, messages, signals and displays.
#include "engine/window/XServer.h"
#include "support/ChildProcess.h"
#include "support/LoopbackServer.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <thread>

namespace fs = std::filesystem;

namespace {

// What a finished child left behind; `code` stays -1 until Wait fills it in.
struct Exit
{
    int code = -1;
    std::string output; // stdout and stderr together
};

// Gives each test its own directory, named by process id and test name, so that tests run side by
// side do not share data, traces or output. TearDown deletes it with everything in it.
class CommandLine : public ::testing::Test
{
protected:
    void SetUp() override
    {
        dir = fs::temp_directory_path() / ("tumbla-cli-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    // Children of one test write to the same output.txt, so the tests collect one child's output
    // before they start the next.
    testing_support::ChildProcess Start(const std::vector<std::string>& args, const std::vector<std::string>& env = {})
    {
        return testing_support::ChildProcess(TUMBLA_EXE, args, (dir / "output.txt").string(), env);
    }
    // Takes the process over, as it is finished with afterwards. The output is read after the
    // wait, once the child has had its chance to write everything.
    static Exit Wait(testing_support::ChildProcess&& process, double seconds = 30)
    {
        Exit exit;
        exit.code = process.Wait(seconds);
        exit.output = process.Output();
        return exit;
    }
    Exit Run(const std::vector<std::string>& args, const std::vector<std::string>& env = {})
    {
        return Wait(Start(args, env));
    }
    static std::string Read(const fs::path& file) { return testing_support::ChildProcess::ReadFile(file.string()); }
    // Waits until `file` holds `text`; false after ten seconds.
    static bool WaitFor(const fs::path& file, const std::string& text)
    {
        // 2000 polls 5 ms apart make up the ten seconds; the time spent reading the file comes on
        // top.
        for (int i = 0; i < 2000; ++i) {
            if (Read(file).find(text) != std::string::npos)
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return false;
    }
    // Not created here; runs of one test that are given this path share what is stored there.
    std::string Data() const { return (dir / "data").string(); }

    fs::path dir;
};

} // namespace

// Each row is one run of the executable: its arguments, the exit code and a piece of text the
// output must hold. In these rows 2 goes with bad arguments, 3 with a run that could not start or
// write its files, and 1 with a check or lookup that found nothing. Row order matters for `prefs`:
// the rows share a data directory, so "coins" must be set before the row that reads 7 back.
TEST_F(CommandLine, ExitCodesSayWhatHappened)
{
    fs::create_directories(dir / "empty");
    const std::string empty = (dir / "empty").string();
    const std::string typo = (dir / "typo.json").string();
    // Valid JSON with a number where `target` needs text, so the run has to fail on the action's
    // content and not on parsing.
    std::ofstream(typo) << R"([{"t": 0.5, "action": "click", "target": 5}])";
    const struct
    {
        std::vector<std::string> args;
        int code;
        const char* says;
    } cases[] = {
        {{"--help"}, 0, "Exit codes: 0 done"},
        {{"--frames", "abc"}, 2, "--frames"},
        {{"--headless", "--bogus"}, 2, "--bogus"},
        {{"--headless", "--seed", "-1"}, 2, "--seed"},
        {{"--headless", "--frames", "0"}, 2, "--frames must be 1 or more"},
        {{"--headless", "--seconds", "0"}, 2, "--seconds must be above 0"},
        {{"--headless", "--seconds", "nan"}, 2, "--seconds must be above 0"},
        {{"--headless", "--seconds", "1e300"}, 2, "got 1e+300"},
        {{"--headless", "--frame-time", "1e-300"}, 2, "--frame-time"},
        {{"--headless", "--level", "0"}, 2, "--level must be 1 or more"},
        {{"--headless", "--scene", "NoSuchScene", "--frames", "2", "--data-dir", Data()}, 3, "no scene named"},
        {{"--headless", "--content", empty, "--frames", "2", "--data-dir", Data()}, 3, "holds no content files"},
        {{"--headless", "--frames", "2", "--data-dir", Data(), "--trace", "/dev/full"}, 3, "cannot be written"},
        {{"--headless", "--frames", "2", "--data-dir", Data(), "--save-frames", "1", "--frames-dir", "/proc/nope"},
         3,
         "cannot be written"},
        {{"--headless", "--script", typo, "--data-dir", Data()}, 3, "action 0 (click): \"target\" must be a string"},
        {{"check-content", "--content", empty}, 1, "no content files"},
        {{"--content", empty, "check-content"}, 1, "no content files"},
        {{"check-content", "--content", (dir / "missing").string()}, 3, "does not exist"},
        {{"prefs", "--data-dir", Data(), "set", "coins", "7"}, 0, ""},
        {{"--data-dir", Data(), "prefs", "get", "coins"}, 0, "7"},
        {{"prefs", "--data-dir", Data(), "get", "gems"}, 1, "no key 'gems'"},
        {{"prefs", "--data-dir", Data(), "set", "", "1"}, 2, "the key is empty"},
        {{"prefs", "--data-dir", Data(), "set", "big", "99999999999"}, 2, "does not fit an int"},
    };
    for (const auto& c : cases) {
        std::string line;
        for (const auto& a : c.args)
            line += a + " ";
        // Adds the command line to a failure's message, since the rows all fail at the same source
        // lines.
        SCOPED_TRACE(line);
        const Exit exit = Run(c.args);
        EXPECT_EQ(exit.code, c.code) << exit.output;
        // An empty `says` is found at position 0 in any output, so such a row checks the exit code
        // alone.
        EXPECT_NE(exit.output.find(c.says), std::string::npos) << exit.output;
        // Keeps a mistyped option from printing the whole help text, which would bury the message.
        if (c.code == 2) {
            EXPECT_LT(exit.output.size(), 300u) << "a usage error is short";
        }
    }
}

TEST_F(CommandLine, WithoutADisplayTheWindowSaysSoAndExitsFour)
{
    // One display name that no server is expected to answer, and one that is empty.
    // WAYLAND_DISPLAY is emptied as well, so a Wayland session on the tester's machine is not used
    // instead.
    for (const char* display : {"DISPLAY=:99999", "DISPLAY="}) {
        SCOPED_TRACE(display);
        const auto start = std::chrono::steady_clock::now();
        // SDL's video start-up leaks in libdbus; the window tests do not count leaks either.
        const Exit exit =
            Wait(Start({"--data-dir", Data()}, {display, "WAYLAND_DISPLAY=", "ASAN_OPTIONS=detect_leaks=0"}), 20);
        EXPECT_EQ(exit.code, 4) << exit.output;
        EXPECT_NE(exit.output.find("display"), std::string::npos) << exit.output;
        // Stricter than the 20 seconds given to Wait, so a child that exits correctly but slowly
        // still fails the test.
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
    }
}

// The run is asked for 100000 seconds, so that the signal and not the time limit ends it. It must
// still close its trace with `run_end`, name the signal there and exit with 128 plus its number:
// 143 for SIGTERM (15), 130 for SIGINT (2).
TEST_F(CommandLine, StopSignalsEndAHeadlessRunWithItsTraceAndCode)
{
    for (const int signal : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(signal);
        // A trace per signal; with a shared one the second pass could find the first run's
        // `run_start` and send its signal too early.
        const fs::path trace = dir / ("trace-" + std::to_string(signal) + ".jsonl");
        auto run = Start({"--headless", "--seconds", "100000", "--data-dir", Data(), "--trace", trace.string()});
        // The signal must reach a run that is under way, and `run_start` in the file shows that it
        // is.
        ASSERT_TRUE(WaitFor(trace, "\"type\":\"run_start\""));
        run.Signal(signal);
        const Exit exit = Wait(std::move(run));
        EXPECT_EQ(exit.code, 128 + signal) << exit.output;
        const std::string text = Read(trace);
        EXPECT_NE(text.find("\"type\":\"run_end\""), std::string::npos);
        EXPECT_NE(text.find("\"signal\":" + std::to_string(signal)), std::string::npos);
    }
}

// As the headless case, but with a real window, so it needs an X server and is skipped with the
// reason where none is available. No frame or time limit is given: SIGTERM is what ends the run.
TEST_F(CommandLine, StopSignalsEndAWindowRunTheSameWay)
{
    window_test::XServer server;
    if (!server.available())
        GTEST_SKIP() << server.why();
    const fs::path trace = dir / "trace.jsonl";
    auto run = Start({"--data-dir", Data(), "--trace", trace.string()}, {"ASAN_OPTIONS=detect_leaks=0"});
    ASSERT_TRUE(WaitFor(trace, "\"type\":\"run_start\""));
    run.Signal(SIGTERM);
    const Exit exit = Wait(std::move(run));
    // 128 + 15, the number of SIGTERM.
    EXPECT_EQ(exit.code, 143) << exit.output;
    EXPECT_NE(Read(trace).find("\"signal\":15"), std::string::npos);
}

// A run killed outright keeps every whole frame of its trace: each line is a complete event,
// but for at most a last, unfinished one of the frame it was killed in.
TEST_F(CommandLine, AKilledRunKeepsItsTraceUpToTheLastFrame)
{
    const fs::path script = dir / "script.json";
    // The action at 0.5 s serves as a marker: once its event shows in the trace, the run has got
    // at least that far.
    std::ofstream(script) << R"([{"t": 0.5, "action": "network", "value": false}])";
    const fs::path trace = dir / "trace.jsonl";
    auto run = Start({"--headless", "--seconds", "100000", "--data-dir", Data(), "--script", script.string(), "--trace",
                      trace.string()});
    ASSERT_TRUE(WaitFor(trace, "\"type\":\"script\""));
    run.Signal(SIGKILL);
    // SIGKILL cannot be handled, so the child gets no chance to flush or to write a `run_end`; the
    // trace holds just what had been written by then.
    EXPECT_EQ(run.Wait(), 128 + SIGKILL);
    std::string text = Read(trace);
    // Cuts an unfinished last line, keeping the newline before it: "a\nb" becomes "a\n". Without a
    // newline, npos + 1 wraps to 0 and the whole text goes, which leaves `lastFrame` at 0 and
    // fails the last check.
    text.erase(text.rfind('\n') + 1);
    std::istringstream lines(text);
    long long lastFrame = 0;
    for (std::string line; std::getline(lines, line);) {
        // Parsed without exceptions, so a broken line fails the assertion and is printed.
        const auto event = nlohmann::json::parse(line, nullptr, false);
        ASSERT_FALSE(event.is_discarded()) << line;
        lastFrame = event["frame"].get<long long>();
    }
    // The script's action at 0.5 s falls on frame 30 at 60 frames a second, so a trace that
    // reached the action must reach that frame too.
    EXPECT_GE(lastFrame, 30);
}

// The window's cold start, as a player's: the bar, the chain (no remote-config server: the
// first fetch fails and releases at once), then the game.
TEST_F(CommandLine, AWindowColdStartGoesFromTheLoadingBarToTheGame)
{
    window_test::XServer server;
    if (!server.available())
        GTEST_SKIP() << server.why();
    const fs::path trace = dir / "trace.jsonl";
    // The frame limit ends the run by itself with code 0, so 150 frames have to be enough for the
    // whole chain up to the game scene.
    const Exit exit = Run({"--data-dir", Data(), "--trace", trace.string(), "--frames", "150", "--network", "on"},
                          {"ASAN_OPTIONS=detect_leaks=0"});
    ASSERT_EQ(exit.code, 0) << exit.output;
    const std::string text = Read(trace);
    const size_t loading = text.find(R"("type":"scene_load","buildIndex":0,"scene":"Loading")");
    const size_t release = text.find(R"("type":"loading","seconds")");
    const size_t game = text.find(R"("type":"scene_load","buildIndex":1,"scene":"GamePlay")");
    // These come before the order checks because npos is the largest size_t: a missing game scene
    // would otherwise pass as coming last.
    ASSERT_NE(loading, std::string::npos) << text.substr(0, 2000);
    ASSERT_NE(release, std::string::npos);
    ASSERT_NE(game, std::string::npos);
    // The trace is written in order, so comparing text positions compares the order of the events.
    EXPECT_LT(loading, release);
    EXPECT_LT(release, game);
}

// The window's cold start with a remote configuration that wants the app-open advertisement: it
// shows over the loading bar, and its close lets the game in.
TEST_F(CommandLine, AWindowColdStartShowsTheAppOpenAdThenTheGame)
{
    window_test::XServer server;
    if (!server.available())
        GTEST_SKIP() << server.why();
    testing_support::LoopbackServer remote([](httplib::Response& res) {
        // The values are the text "true" and not JSON booleans, because an entry that is not text
        // is left out of the configuration.
        res.set_content(
            R"({"entries": {"show_open_ads": "true", "show_open_ads_first_open": "true", "hien_qc": "true"}})",
            "application/json");
    });
    const fs::path sim = dir / "sim.json";
    // Makes the advertisement succeed and stay up for one second, so that its opening and closing
    // are separate events within the run.
    std::ofstream(sim) << R"({"adsnetwork": {"appOpenShow": {"result": "ok", "duration": 1}}})";
    const fs::path trace = dir / "trace.jsonl";
    // Twice the frames of the plain cold start, to leave room for the advertisement before the
    // game scene loads.
    const Exit exit = Run({"--data-dir", Data(), "--trace", trace.string(), "--frames", "300", "--network", "on",
                           "--remote-config-url", remote.Url(), "--sdk-sim", sim.string()},
                          {"ASAN_OPTIONS=detect_leaks=0"});
    ASSERT_EQ(exit.code, 0) << exit.output;
    const std::string text = Read(trace);
    const size_t opened = text.find(R"("type":"app_open","step":"opened")");
    const size_t closed = text.find(R"("type":"app_open","step":"closed")");
    const size_t game = text.find(R"("scene":"GamePlay")");
    ASSERT_NE(opened, std::string::npos) << exit.output;
    ASSERT_NE(closed, std::string::npos);
    ASSERT_NE(game, std::string::npos);
    // The game scene has to come after the close and not merely after the opening, which shows
    // that the advertisement holds the game back.
    EXPECT_LT(opened, closed);
    EXPECT_LT(closed, game);
}
