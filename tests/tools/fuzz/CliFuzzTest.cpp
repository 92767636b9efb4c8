// A fixed-seed fuzz of what a user hands the command line: scripts and level templates, read
// in-process through the same loaders the executable uses, and a few whole runs of it. None
// may abort, hang or trip a sanitizer; every bad input is an error message.
#include "tools/fuzz/JsonMutator.h"

#include "app/GameSetup.h"
#include "app/ScriptPlayer.h"
#include "support/ChildProcess.h"

#include "engine/content/TemplateLoader.h"
#include "engine/core/ObjectApi.h"
#include "engine/core/Runtime.h"
#include "engine/services/Log.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

// The tests use this seed plus 0, 1 and 2, so each gets its own sequence of inputs and a failure
// comes back on the next run. Changing the seed or a count changes which inputs are tried.
constexpr uint32_t kSeed = 20261225;
constexpr int kScripts = 4000;
constexpr int kTemplates = 3000;
constexpr int kWholeRuns = 6;

std::vector<std::string> SeedFiles(const fs::path& dir)
{
    std::vector<fs::path> paths;
    for (const auto& entry : fs::directory_iterator(dir))
        if (entry.path().extension() == ".json")
            paths.push_back(entry.path());
    // Directory iteration has no specified order. Seeds are picked by index, so without the sort
    // the same mutator seed could give different inputs on another machine.
    std::sort(paths.begin(), paths.end());
    std::vector<std::string> texts;
    for (const auto& p : paths)
        texts.push_back(testing_support::ChildProcess::ReadFile(p.string()));
    return texts;
}

std::vector<std::string> ScriptSeeds()
{
    std::vector<std::string> seeds = SeedFiles(fs::path(TUMBLA_SOURCE_DIR) / "tests/scenarios/strokes");
    // This script adds one example of many action kinds and of both coordinate forms, screen and
    // world, so that mutations start from them whatever the stored stroke files contain.
    seeds.push_back(R"([
        {"t": 0.1, "action": "press", "x": 360, "y": 400},
        {"t": 0.2, "action": "move", "world": [1, 2]},
        {"t": 0.3, "action": "release"},
        {"t": 0.4, "action": "click", "target": "ButtonPlay"},
        {"t": 0.5, "action": "key", "key": "Escape"},
        {"t": 0.6, "action": "focus", "value": false},
        {"t": 0.6, "action": "pause", "value": true},
        {"t": 0.7, "action": "network", "value": false},
        {"t": 0.8, "action": "stroke", "points": [[0, 0], [10, 10]], "duration": 0},
        {"t": 0.9, "action": "quit"}
    ])");
    return seeds;
}

// Plays a script that parsed on an empty runtime until it is done: dispatching must hold up too.
void Play(app::Script script)
{
    // The time of the last action has to be read before the script is moved into the player below.
    const double last = script.actions.empty() ? 0.0 : script.actions.back().t;
    engine::Runtime runtime(std::make_unique<engine::ManualClock>());
    // The runtime takes over the clock, so the test gets it back by reference; the cast holds
    // because a ManualClock was passed in just above.
    auto& clock = static_cast<engine::ManualClock&>(runtime.clock());
    auto& player = runtime.AddSystem<app::ScriptPlayer>(std::move(script));
    // Long scripts are played in larger steps: a last action at 50 s gives steps of 0.5 s, about
    // 100 frames, while one at 0.9 s keeps 1/60 s and takes about 54. The limit of 400 frames
    // leaves room beyond that and turns a player that never finishes into a failure instead of a
    // hang.
    const double step = std::max(1.0 / 60.0, last / 100.0);
    for (int frame = 0; frame < 400 && !player.Finished(); ++frame) {
        clock.Advance(step);
        runtime.Frame();
    }
    EXPECT_TRUE(player.Finished());
}

} // namespace

TEST(CliFuzz, ScriptsAreReadOrRefusedNeverAborted)
{
    // Thousands of refused inputs would otherwise flood the test output; the console is switched
    // on again at the end for the tests that follow.
    engine::Debug::SetConsoleEnabled(false);
    tools::JsonMutator mutator(kSeed);
    const std::vector<std::string> seeds = ScriptSeeds();
    int read = 0;
    for (int i = 0; i < kScripts; ++i) {
        // Inputs 0, 20, 40 and so on are junk; the others mutate the seeds in turn.
        const std::string text = i % 20 == 0 ? mutator.Junk() : mutator.Mutate(seeds[i % seeds.size()]);
        std::string error;
        auto script = app::Script::FromText(text, error);
        if (!script) {
            EXPECT_FALSE(error.empty()) << text;
            // The limit on length keeps a message from echoing a whole input back to the user.
            EXPECT_LT(error.size(), 400u) << error;
            continue;
        }
        ++read;
        Play(std::move(*script));
    }
    // Both sides are exercised: some inputs survive their edits, most do not.
    EXPECT_GT(read, kScripts / 50);
    EXPECT_LT(read, kScripts);
    engine::Debug::SetConsoleEnabled(true);
}

TEST(CliFuzz, LevelTemplatesLoadOrReportNeverAbort)
{
    engine::Debug::SetConsoleEnabled(false);
    app::RunOptions options;
    options.contentDir = TUMBLA_CONTENT_DIR;
    ASSERT_TRUE(app::RegisterGame(options));
    engine::Runtime runtime(std::make_unique<engine::ManualClock>());
    tools::JsonMutator mutator(kSeed + 1);
    const std::vector<std::string> seeds = SeedFiles(fs::path(TUMBLA_CONTENT_DIR) / "Level");
    ASSERT_FALSE(seeds.empty());
    int built = 0;
    for (int i = 0; i < kTemplates; ++i) {
        const std::string text = i % 20 == 0 ? mutator.Junk() : mutator.Mutate(seeds[i % seeds.size()]);
        engine::ContentErrors errors;
        engine::GameObject* root = engine::TemplateLoader::Load(text, "Fuzz/Input", errors);
        // Errors are checked whether or not a root came back, since a template may report problems
        // and still build.
        for (const engine::ContentError& e : errors)
            EXPECT_LT(e.ToString().size(), 400u) << e.ToString();
        if (root) {
            ++built;
            // Each built tree is removed at once, so 3000 inputs don't pile up in the one runtime
            // they share.
            engine::DestroyImmediate(root);
        }
        // An occasional frame lets the runtime go on working between loads and removals without
        // paying for a frame per input.
        if (i % 100 == 0)
            runtime.Frame();
    }
    EXPECT_GT(built, 0);
    engine::Debug::SetConsoleEnabled(true);
}

// The executable on a few mutated scripts: it ends by itself, with 0 or a "cannot run" 3.
TEST(CliFuzz, WholeRunsOnMutatedScriptsEndWithAnExitCode)
{
    // The process id keeps test processes that run at the same time out of each other's files.
    const fs::path dir = fs::temp_directory_path() / ("tumbla-fuzz-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    tools::JsonMutator mutator(kSeed + 2);
    const std::vector<std::string> seeds = ScriptSeeds();
    for (int i = 0; i < kWholeRuns; ++i) {
        const std::string text = mutator.Mutate(seeds[i % seeds.size()]);
        const fs::path script = dir / ("script-" + std::to_string(i) + ".json");
        // The temporary stream closes at the end of this statement, so the script is fully on disk
        // before the child starts.
        std::ofstream(script) << text;
        testing_support::ChildProcess run(TUMBLA_EXE,
                                          {"--headless", "--scene", "GamePlay", "--frames", "90", "--data-dir",
                                           (dir / "data").string(), "--script", script.string()},
                                          (dir / "output.txt").string());
        // Wait gives -1 for a run still going after 60 seconds, 128 plus the signal for a crash
        // and 127 when the program could not be started, so each of these fails the check below.
        const int code = run.Wait(60);
        EXPECT_TRUE(code == 0 || code == 3) << "exit " << code << " on:\n" << text << "\n" << run.Output();
    }
    fs::remove_all(dir);
}
