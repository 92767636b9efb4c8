/*
 * Reads the command line and runs one thing: a subcommand (funnel, check-content or prefs) or the
 * game itself, headless or in a window. CLI11 fills RunOptions during the parse, and the options
 * that may be left out are copied over afterwards. The subcommands return before the usage and
 * display checks, which therefore apply to game runs alone. What the chosen runner returns becomes
 * the exit code of the process.
 */
#include "app/FunnelReport.h"
#include "app/GameSetup.h"
#include "app/HeadlessRunner.h"
#include "app/LevelLayoutCheck.h"
#include "app/ProductNames.h"
#include "app/RunOptions.h"
#include "app/WindowRunner.h"

#include "engine/content/CheckContent.h"
#include "engine/prefs/DataDir.h"
#include "engine/prefs/PrefsCommand.h"
#include "engine/services/Application.h"
#include "engine/services/Log.h"
#include "game/hivora/flow/LevelRules.h"
#include "game/tumbla/screens/ShopTableCheck.h"

#include <CLI/CLI.hpp>

#include <cstdlib>
#include <iostream>

namespace {

// Printed below the help text. The numbers appear again as plain literals where they are returned,
// so a change of meaning has to be made in both places.
constexpr const char* kExitCodes = "Exit codes: 0 done; 1 no such key (prefs), or problems found (check-content); "
                                   "2 usage error; 3 cannot run (content, script, store, trace, output folder); "
                                   "4 no display could be opened; 130 / 143 ended by SIGINT (Ctrl+C) / SIGTERM.";

// The words after "prefs", with any --data-dir taken out of them into `dataDir`: the command
// line accepts its options after a subcommand as well as before it.
std::vector<std::string> TakeDataDir(std::vector<std::string> words, std::string& dataDir, bool& missing)
{
    // The other words keep their order: {"set", "--data-dir", "/tmp/p", "k", "v"} leaves {"set",
    // "k", "v"} and sets `dataDir` to "/tmp/p". When the option is repeated, the last one wins.
    std::vector<std::string> rest;
    for (size_t i = 0; i < words.size(); ++i) {
        const std::string& w = words[i];
        // From "--" on, all words are copied as they are, the marker included, so a key or value
        // may itself read --data-dir.
        if (w == "--") {
            rest.insert(rest.end(), words.begin() + static_cast<long>(i), words.end());
            break;
        }
        if (w == "--data-dir") {
            // As the last word the option has no folder after it: `dataDir` stays as it was and
            // the caller reports the mistake.
            if (i + 1 == words.size())
                missing = true;
            else
                dataDir = words[++i];
        } else if (w.rfind("--data-dir=", 0) == 0) {
            // 11 is the length of "--data-dir=", so "--data-dir=/tmp/p" gives "/tmp/p". With
            // nothing after the sign the folder is empty, and main then takes the default one.
            dataDir = w.substr(11);
        } else {
            rest.push_back(w);
        }
    }
    return rest;
}

} // namespace

int main(int argc, char** argv)
{
    app::ApplyProductNames();
    app::RunOptions options;
    // Plain locals for CLI11 to write to; they reach the optional fields of `options` after the
    // parse, and only if the option was given.
    int frames = 0;
    double seconds = 0.0;
    int level = 0;
    CLI::App cli{"Tumbla: a line-drawing physics puzzle game. Draw a line; it becomes a body that falls."};
    cli.footer(kExitCodes);
    cli.set_version_flag("--version", engine::Application::version);
    cli.add_flag("--headless", options.headless, "Run without a window at a fixed frame time (tests, tools, CI)");
    cli.add_option("--scene", options.scene, "Scene to start in (default: the first scene of the build list)");
    CLI::Option* levelOption = cli.add_option("--level", level, "Play level N (1 or more) in this run");
    cli.add_option("--data-dir", options.dataDir, "Folder of the player's store (default: $XDG_DATA_HOME/tumbla)");
    cli.add_option("--content", options.contentDir, "Content folder to load scenes and templates from");
    cli.add_option("--seed", options.seed, "Seed of the game's random source")->capture_default_str();
    cli.add_option("--script", options.scriptPath, "Headless: a JSON list of timed input actions to play")
        ->check(CLI::ExistingFile);
    cli.add_option("--trace", options.tracePath, "Write a JSON-lines trace of the run's events to this file");
    cli.add_option("--frame-time", options.frameTime, "Headless: seconds per frame (0.0001 to 1)")
        ->capture_default_str();
    CLI::Option* framesOption =
        cli.add_option("--frames", frames, "Number of frames to run (headless; the window stops after them)");
    CLI::Option* secondsOption = cli.add_option("--seconds", seconds,
                                                "Headless: seconds to run (default: until the script ends + 1 s, "
                                                "or 10 s without a script)");
    cli.add_option("--screenshot", options.screenshotPath, "Write what the window shows at the end of the run as PNG");
    cli.add_option("--save-frames", options.saveFrames, "Write these frame numbers as PNG (frame_<n>.png)")
        ->delimiter(',');
    cli.add_option("--frames-dir", options.saveFramesDir, "Folder for --save-frames")->capture_default_str();
    cli.add_option("--network", options.network,
                   "on or off: the device's network for this run (default: what the system says in the window, "
                   "on when headless)")
        ->check(CLI::IsMember({"on", "off"}));
    cli.add_flag("--debug", options.debug, "Show the debug panel: coins, level jumps, advertisement bypass (a cheat)");
    app::AddSdkOptions(cli, options.sdk);
    cli.add_option("--frame-stats", options.frameStatsPath,
                   "Write one CSV row per frame: each phase's milliseconds, memory, dots and bodies");
    cli.add_option("--renderer", options.renderer,
                   "Window: draw with the CPU painter (cpu), SDL's renderer (sdl), or sdl where SDL reports "
                   "a hardware renderer (auto)")
        ->check(CLI::IsMember({"auto", "cpu", "sdl"}))
        ->capture_default_str();

    CLI::App* prefs = cli.add_subcommand("prefs", "Inspect and repair the store of --data-dir: list, get KEY, "
                                                  "set KEY VALUE [--type int|float|string], delete KEY, clear");
    // Makes CLI11 leave the words after "prefs" unparsed in remaining(), so --type gets through to
    // RunPrefsCommand. A --data-dir among them is left unparsed too, hence TakeDataDir.
    prefs->prefix_command();
    CLI::App* checkContent =
        cli.add_subcommand("check-content", "Load every file of the content folder and report every error, "
                                            "and every two levels that are near copies");
    // Lets the main options follow the subcommand, as in "check-content --content DIR".
    checkContent->fallthrough();

    std::string funnelTrace;
    CLI::App* funnel = cli.add_subcommand("funnel", "Check a trace's advertisement funnel: print it per format; "
                                                    "exit 1 when a rule is broken");
    funnel->add_option("trace", funnelTrace, "A trace written with --trace")->required();

    // CLI11 reports help, version and mistakes alike by throwing. cli.exit prints the text, and
    // its own error codes are replaced by 2 to match kExitCodes.
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // Help and version are "errors" of exit code 0; every real one is a usage error.
        return cli.exit(e) == 0 ? 0 : 2;
    }
    // count() tells "--frames 0" from no --frames at all, which the value 0 alone could not.
    if (framesOption->count() > 0)
        options.frames = frames;
    if (secondsOption->count() > 0)
        options.seconds = seconds;
    if (levelOption->count() > 0)
        options.level = level;

    if (funnel->parsed())
        return app::RunFunnel(funnelTrace, std::cout, std::cerr);

    if (checkContent->parsed()) {
        // The game is registered before the content is read; if that fails, nothing is checked and
        // the code is 3, not the 1 that stands for problems found.
        if (!app::RegisterGame(options))
            return 3;
        // The game's own checks of level layouts, shop table and level set are passed in with the
        // folder.
        return engine::RunCheckContent(options.contentDir.empty() ? app::DefaultContentDir() : options.contentDir,
                                       std::cout, {app::CheckLevelLayouts, CheckShopTable, CheckHivoraLevelSet});
    }
    if (prefs->parsed()) {
        bool missing = false;
        const std::vector<std::string> words = TakeDataDir(prefs->remaining(), options.dataDir, missing);
        // Stops before a store is chosen; otherwise a "clear" with its folder forgotten would go
        // to the default store.
        if (missing) {
            std::cerr << "prefs: --data-dir needs a folder\n";
            return 2;
        }
        // A folder given before or after "prefs" has ended up in options.dataDir by now; the later
        // one replaces the earlier.
        const std::string dataDir =
            options.dataDir.empty() ? engine::DefaultDataDir(app::DATA_FOLDER) : options.dataDir;
        return engine::RunPrefsCommand(words, dataDir, std::cout, std::cerr);
    }
    if (auto problem = app::UsageProblem(options)) {
        std::cerr << *problem << "\nRun with --help for more information.\n";
        return 2;
    }

    // Either variable is enough, X11 or Wayland. With neither set, the run ends with the same code
    // RunWindowed gives when the window cannot be opened.
    if (!options.headless && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
        engine::Debug::LogError(
            "No display to open a window on (DISPLAY is not set); use --headless to run without one");
        return 4;
    }
    return options.headless ? app::RunHeadless(options) : app::RunWindowed(options);
}
