// tumbla_solve: searches each level for one stroke that wins it robustly, stores a winning
// and a losing stroke per level, and reports how hard each level is.
#include "DifficultyReport.h"
#include "LevelList.h"
#include "ProgressBar.h"
#include "Search.h"
#include "StrokeFile.h"
#include "TumblaAdapter.h"
#include "WorkerPool.h"

#include "app/ProductNames.h"

#include <CLI/CLI.hpp>
#include <fmt/format.h>

#include <unistd.h>

#include <iostream>
#include <thread>

namespace fs = std::filesystem;

namespace {

constexpr const char* kExitCodes = "Exit codes: 0 every level solved; 1 some level has no robust solution; "
                                   "2 usage error; 3 cannot run (no such level, a file cannot be written).";

const char* SaveWord(solver::SaveResult result)
{
    switch (result) {
    case solver::SaveResult::Written:
        return "wrote";
    case solver::SaveResult::Kept:
        return "kept";
    case solver::SaveResult::Failed:
        break;
    }
    return "could not write";
}

// Stores the level's winner and loser; false when a file could not be written.
bool Store(const solver::LevelReport& report, const fs::path& dir, bool overwrite, std::ostream& out)
{
    bool ok = true;
    auto save = [&](const solver::Candidate& candidate, const std::string& name) {
        const solver::SaveResult r =
            solver::SaveStrokeScript(dir / name, candidate.stroke, solver::TumblaAdapter::kStrokeStart, overwrite);
        ok = ok && r != solver::SaveResult::Failed;
        out << fmt::format("level {}: {} {}\n", report.level, SaveWord(r), (dir / name).string());
    };
    const std::string stem = "level-" + std::to_string(report.level);
    if (report.solved)
        save(*report.winner, stem + ".json");
    if (report.miss)
        save(*report.miss, stem + "-miss.json");
    return ok;
}

} // namespace

int main(int argc, char** argv)
{
    app::ApplyProductNames();
    std::string levelsText = "1-8";
    std::string contentDir;
    fs::path strokesDir = TUMBLA_STROKES_DIR;
    fs::path reportPath = TUMBLA_REPORT_PATH;
    int workers = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    bool quiet = false;
    bool overwrite = false;
    bool store = true;
    double seconds = 12.0;
    int columns = 7;
    int rows = 6;
    solver::SearchOptions options;

    CLI::App cli{"Searches each Tumbla level for a stroke that wins it robustly; stores a winning and a losing "
                 "stroke per level and writes each level's difficulty."};
    cli.footer(kExitCodes);
    cli.add_option("--levels", levelsText, "Levels to solve: N, A-B or a list of both (1,3,5-7)")
        ->capture_default_str();
    cli.add_option("--content", contentDir, "Content folder to load the levels from");
    cli.add_option("--strokes", strokesDir, "Folder to store level-N.json and level-N-miss.json in")
        ->capture_default_str();
    cli.add_flag("--overwrite", overwrite, "Replace stroke files that exist (they are kept otherwise)");
    cli.add_flag("!--no-store", store, "Store no stroke files");
    cli.add_option("--report", reportPath, "The difficulty report (JSON) to put the levels' figures in")
        ->capture_default_str();
    cli.add_option("--workers", workers, "Worker processes that play candidates (default: one a core)")
        ->check(CLI::Range(1, 256));
    cli.add_flag("--quiet", quiet, "No progress bar");
    cli.add_option("--seeds", options.seeds, "Seeds a robust winner must win from (the first plays the search)")
        ->delimiter(',')
        ->capture_default_str();
    cli.add_option("--jitter-variants", options.jitterVariants, "Jittered copies of a winner played")
        ->check(CLI::Range(0, 1000))
        ->capture_default_str();
    cli.add_option("--jitter", options.jitter, "How far each point of a jittered copy moves, world units")
        ->check(CLI::Range(0.0, 2.0))
        ->capture_default_str();
    cli.add_option("--robust-share", options.robustShare, "Share of jittered copies that must win (0 to 1)")
        ->check(CLI::Range(0.0, 1.0))
        ->capture_default_str();
    cli.add_option("--free-budget", options.freeBudget, "Plays the free search may make per level")
        ->check(CLI::Range(0, 1000000))
        ->capture_default_str();
    cli.add_option("--columns", columns, "Places across the area for the shape families")
        ->check(CLI::Range(1, 50))
        ->capture_default_str();
    cli.add_option("--rows", rows, "Places up the area for the shape families")
        ->check(CLI::Range(1, 50))
        ->capture_default_str();
    cli.add_option("--seconds", seconds, "Longest a play may run before it counts as undecided")
        ->check(CLI::Range(1.0, 120.0))
        ->capture_default_str();
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return cli.exit(e) == 0 ? 0 : 2;
    }
    const std::optional<std::vector<int>> levels = solver::ParseLevels(levelsText);
    if (!levels || options.seeds.empty()) {
        std::cerr << (levels ? "--seeds names no seed" : "--levels names no level: " + levelsText) << "\n";
        return 2;
    }
    options.grid = {columns, rows};

    solver::TumblaAdapter adapter(contentDir, seconds);
    for (int level : *levels) {
        std::string error;
        if (!adapter.Load(level, error)) {
            std::cerr << "solve: " << error << "\n";
            return 3;
        }
    }
    solver::WorkerPool pool(
        [contentDir, seconds] { return std::make_unique<solver::TumblaAdapter>(contentDir, seconds); }, workers);
    solver::ProgressBar bar(std::cerr, !quiet && ::isatty(STDERR_FILENO));
    const auto cost = [&](const solver::Stroke& s) { return adapter.Cost(s); };
    std::vector<solver::LevelReport> reports;
    bool stored = true;
    for (int level : *levels) {
        std::string error;
        adapter.Load(level, error);
        solver::LevelReport report = solver::SolveLevel(
            level, pool, adapter.Area(), adapter.Rules(), cost, options,
            [&](const std::string& phase, size_t done, size_t total) { bar.Show(level, phase, done, total); });
        bar.Clear();
        if (store)
            stored = Store(report, strokesDir, overwrite, std::cout) && stored;
        reports.push_back(std::move(report));
    }
    solver::PrintTable(std::cout, reports);
    std::cout << fmt::format("{} workers, {:.1f} candidates/s\n", pool.Workers(), bar.PlaysPerSecond());
    if (!solver::WriteReport(reportPath,
                             solver::MergeReport(solver::ReadReport(reportPath), adapter.ModeName(), reports))) {
        std::cerr << "solve: the report '" << reportPath.string() << "' cannot be written\n";
        return 3;
    }
    if (!stored)
        return 3;
    const bool all = std::all_of(reports.begin(), reports.end(), [](const auto& r) { return r.solved; });
    return all ? 0 : 1;
}
