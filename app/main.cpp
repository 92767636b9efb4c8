#include "app/GameSetup.h"
#include "app/HeadlessRunner.h"
#include "app/ProductNames.h"
#include "app/RunOptions.h"
#include "app/WindowRunner.h"

#include "engine/content/CheckContent.h"
#include "engine/prefs/DataDir.h"
#include "engine/prefs/PrefsCommand.h"
#include "engine/services/Application.h"
#include "engine/services/Log.h"

#include <CLI/CLI.hpp>

#include <cstdlib>
#include <iostream>

int main(int argc, char** argv)
{
    app::ApplyProductNames();
    app::RunOptions options;
    CLI::App cli{"Tumbla: a line-drawing physics puzzle game. Draw a line; it becomes a body that falls."};
    cli.set_version_flag("--version", engine::Application::version);
    cli.add_flag("--headless", options.headless, "Run without a window at a fixed frame time (tests, tools, CI)");
    cli.add_option("--scene", options.scene, "Scene to start in (default: the first scene of the build list)");
    cli.add_option("--data-dir", options.dataDir, "Folder of the player's store (default: $XDG_DATA_HOME/tumbla)");
    cli.add_option("--content", options.contentDir, "Content folder to load scenes and templates from");
    cli.add_option("--seed", options.seed, "Seed of the game's random source")->capture_default_str();
    cli.add_option("--script", options.scriptPath, "Headless: a JSON list of timed input actions to play")
        ->check(CLI::ExistingFile);
    cli.add_option("--trace", options.tracePath, "Write a JSON-lines trace of the run's events to this file");
    cli.add_option("--frame-time", options.frameTime, "Headless: seconds per frame")->capture_default_str();
    cli.add_option("--frames", options.frames, "Headless: number of frames to run")->check(CLI::NonNegativeNumber);
    cli.add_option("--seconds", options.seconds,
                   "Headless: seconds to run (default: until the script ends + 1 s, "
                   "or 10 s without a script)")
        ->check(CLI::NonNegativeNumber);
    cli.add_option("--screenshot", options.screenshotPath, "Write what the window shows at the end of the run as PNG");
    cli.add_option("--save-frames", options.saveFrames, "Write these frame numbers as PNG (frame_<n>.png)")
        ->delimiter(',');
    cli.add_option("--frames-dir", options.saveFramesDir, "Folder for --save-frames")->capture_default_str();
    cli.add_option("--frame-stats", options.frameStatsPath,
                   "Write one CSV row per frame: each phase's milliseconds, memory, dots and bodies");
    cli.add_option("--renderer", options.renderer,
                   "Window: draw with the CPU painter (cpu), SDL's renderer (sdl), or sdl where SDL reports "
                   "a hardware renderer (auto)")
        ->check(CLI::IsMember({"auto", "cpu", "sdl"}))
        ->capture_default_str();

    CLI::App* prefs = cli.add_subcommand("prefs", "Inspect and repair the store of --data-dir: list, get KEY, "
                                                  "set KEY VALUE [--type int|float|string], delete KEY, clear");
    prefs->prefix_command();
    CLI::App* checkContent =
        cli.add_subcommand("check-content", "Load every file of the content folder and report every error");

    CLI11_PARSE(cli, argc, argv);

    if (checkContent->parsed()) {
        app::RegisterGame(options);
        return engine::RunCheckContent(options.contentDir.empty() ? app::DefaultContentDir() : options.contentDir,
                                       std::cout);
    }
    if (prefs->parsed()) {
        const std::string dataDir =
            options.dataDir.empty() ? engine::DefaultDataDir(app::DATA_FOLDER) : options.dataDir;
        return engine::RunPrefsCommand(prefs->remaining(), dataDir, std::cout, std::cerr);
    }

    if (!options.headless && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
        engine::Debug::LogWarning("No display here; running headless (use --headless to say so)");
        options.headless = true;
    }
    return options.headless ? app::RunHeadless(options) : app::RunWindowed(options);
}
