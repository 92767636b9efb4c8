// tumbla_solve: searches each level for one stroke that wins it robustly, stores a winning
// and a losing stroke per level, and reports how hard each level is.
#include "DifficultyReport.h"
#include "HivoraAdapter.h"
#include "HivoraHint.h"
#include "LevelList.h"
#include "ProgressBar.h"
#include "Search.h"
#include "StrokeFile.h"
#include "TumblaAdapter.h"
#include "WorkerPool.h"

#include "app/GameSetup.h"
#include "app/ProductNames.h"

#include <CLI/CLI.hpp>
#include <fmt/format.h>

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iostream>
#include <thread>

namespace fs = std::filesystem;

namespace {

constexpr const char* kExitCodes = "Exit codes: 0 every level solved; 1 some level has no robust solution; "
                                   "2 usage error; 3 cannot run (no such level, a file cannot be written).";

const char* SaveWord(solver::SaveResult result)
{
    // `Failed` shares the return after the switch, which also gives the function a value on every
    // path.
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

// Both modes start their stored strokes half a second after the level loads.
static_assert(solver::TumblaAdapter::kStrokeStart == solver::HivoraAdapter::kStrokeStart);

// Stores the level's winner and loser; false when a file could not be written.
bool Store(const solver::LevelReport& report, const std::string& stem, const fs::path& dir, bool overwrite,
           std::ostream& out)
{
    // A kept file counts as success; only a failed write clears this. A failure on the winner does
    // not stop the loser from being saved.
    bool ok = true;
    auto save = [&](const solver::Candidate& candidate, const std::string& name, const nlohmann::json& extra) {
        const solver::SaveResult r = solver::SaveStrokeScript(dir / name, candidate.stroke,
                                                              solver::TumblaAdapter::kStrokeStart, overwrite, extra);
        ok = ok && r != solver::SaveResult::Failed;
        out << fmt::format("level {}: {} {}\n", report.level, SaveWord(r), (dir / name).string());
    };
    // A graded winner records its stars, which the scenario tests hold it to.
    if (report.solved)
        save(*report.winner, stem + ".json",
             report.rating ? nlohmann::json{{"stars", report.rating->stars}} : nlohmann::json());
    // The losing stroke is stored even for an unsolved level, while a fragile winner is not: the
    // check above asks for `solved`, not just for a winner.
    if (report.miss)
        save(*report.miss, stem + "-miss.json", nullptr);
    return ok;
}

// Draws the level's hint along its stored winning stroke (the one just written, or the one
// kept); false when the template cannot be written.
bool StoreHint(int level, const fs::path& strokeFile, const std::string& contentDir, std::ostream& out)
{
    std::ifstream in(strokeFile);
    // No stroke file, as for a level that was not solved and had none stored before, means no hint
    // to draw and is not a failure.
    if (!in)
        return true;
    std::string error;
    std::optional<solver::Stroke> stroke;
    // Broken JSON throws, while a well-formed script without a usable stroke returns nothing; both
    // end with the reason in `error`.
    try {
        stroke = solver::ParseStrokeScript(nlohmann::json::parse(in), error);
    } catch (const nlohmann::json::exception& e) {
        error = e.what();
    }
    const fs::path path = solver::HivoraTemplatePath(contentDir, level);
    // An unreadable stroke is reported but still returns true. Only a template that cannot be
    // written makes the run end with exit code 3.
    if (!stroke) {
        out << fmt::format("level {}: no hint, {} cannot be read: {}\n", level, strokeFile.string(), error);
        return true;
    }
    if (!solver::WriteHint(path, solver::HintDots(*stroke), error)) {
        std::cerr << "solve: " << error << "\n";
        return false;
    }
    out << fmt::format("level {}: hint of {} in {}\n", level, strokeFile.filename().string(), path.string());
    return true;
}

// The robustness test of each level's stored winning stroke; the exit code of the run.
int VerifyStored(const std::vector<int>& levels, solver::ModeAdapter& adapter, solver::Evaluator& evaluator,
                 const fs::path& strokesDir, const solver::SearchOptions& options)
{
    bool all = true;
    for (int level : levels) {
        std::string error;
        // `main` has already loaded every level once, so the result is not checked again. The call
        // is needed because the area and the rating below come from the adapter's current level.
        adapter.Load(level, error);
        const fs::path file = strokesDir / (adapter.StrokeStem(level) + ".json");
        std::optional<solver::Stroke> stroke;
        try {
            std::ifstream in(file);
            // A missing file is not parsed at all; its reason is filled in on the next line.
            stroke = in ? solver::ParseStrokeScript(nlohmann::json::parse(in), error) : std::nullopt;
            if (!in)
                error = "there is no such file";
        } catch (const nlohmann::json::exception& e) {
            error = e.what();
        }
        if (!stroke) {
            std::cerr << "solve: " << file.string() << ": " << error << "\n";
            // The first missing or unreadable stroke ends the run, and the levels after it are not
            // tested. A stroke that is merely not robust lets the loop go on.
            return 3;
        }
        // The plays run in the evaluator's workers; the adapter here only supplies the area, the
        // file stem and the rating.
        const solver::Robustness r = solver::TestStroke(level, *stroke, evaluator, adapter.Area(), options);
        const bool robust = r.Robust(options);
        const std::optional<solver::WinRating> rating = adapter.Rate(*stroke);
        // The share of shifted copies is printed only when a shift is set, and ink and stars only
        // when the mode gives a rating.
        std::cout << fmt::format(
            "level {}: {} ({}, {:.0f}% of jittered copies win{}{}) {}\n", level, robust ? "robust" : "NOT robust",
            r.everySeedWins ? "wins from every seed" : "loses from a seed", r.jitterWinShare * 100,
            options.shift > 0.0 ? fmt::format(", {:.0f}% of shifted copies", r.shiftWinShare * 100) : "",
            rating ? fmt::format(", ink {:.0f}%, {} stars", rating->inkFraction * 100, rating->stars) : "",
            file.string());
        all = all && robust;
    }
    return all ? 0 : 1;
}

// Every Hivora template in the folder, from 1 to the highest (a gap is reported when loaded).
std::string AllHivoraLevels(const std::string& contentDir)
{
    // Stays 0 when the folder cannot be read, since the error code makes the iteration empty
    // instead of throwing; the answer is then "1".
    int highest = 0;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(fs::path(contentDir) / "Levels", ec)) {
        const std::string name = entry.path().stem().string();
        // "Level-" is six characters long, so "Level-12" gives 12. The digit check keeps names
        // such as "Level-3b" away from `stoi`, which would read that one as 3.
        if (name.rfind("Level-", 0) == 0 && name.size() > 6 &&
            std::all_of(name.begin() + 6, name.end(), [](unsigned char c) { return std::isdigit(c); }))
            highest = std::max(highest, std::stoi(name.substr(6)));
    }
    // The text has the form `--levels` takes, for example "1-12", so both go through the same
    // parser.
    return highest > 0 ? "1-" + std::to_string(highest) : "1";
}

} // namespace

// Reads the options, fills in the defaults that depend on the mode, and checks that every level
// loads before any worker is forked. It then either tests the stored strokes or solves the levels
// one by one, storing each level's files as soon as it is done. The table and the report come
// last, once all levels are through.
int main(int argc, char** argv)
{
    app::ApplyProductNames();
    std::string mode = "tumbla";
    std::string levelsText;
    std::string contentDir;
    fs::path strokesDir = TUMBLA_STROKES_DIR;
    fs::path reportPath;
    bool hints = true;
    bool verify = false;
    // `hardware_concurrency` may return 0 when the number is unknown, hence the floor of 1.
    int workers = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    bool quiet = false;
    bool overwrite = false;
    bool store = true;
    // Zero marks "not given", which no user can type because the option accepts 1 to 120. The
    // shift below needs a negative mark instead, as 0 is a valid request there.
    double seconds = 0.0;
    double shift = -1.0; // the mode's own unless given
    int columns = 7;
    int rows = 6;
    solver::SearchOptions options;

    CLI::App cli{"Searches each level for a stroke that wins it robustly; stores a winning and a losing "
                 "stroke per level (and a Hivora level's hint) and writes each level's figures."};
    cli.footer(kExitCodes);
    cli.add_option("--mode", mode, "The game mode whose levels are solved")
        ->check(CLI::IsMember({"tumbla", "hivora"}))
        ->capture_default_str();
    cli.add_option("--levels", levelsText,
                   "Levels to solve: N, A-B or a list of both (1,3,5-7); default 1-8 (tumbla), every template "
                   "(hivora)");
    cli.add_option("--content", contentDir, "Content folder to load the levels from");
    cli.add_option("--strokes", strokesDir,
                   "Folder to store level-N.json and level-N-miss.json in (hivora: hivora-level-N...)")
        ->capture_default_str();
    cli.add_flag("--overwrite", overwrite, "Replace stroke files that exist (they are kept otherwise)");
    // The leading "!" makes the flag set its variable to false, so `store` and `hints` are true
    // unless switched off.
    cli.add_flag("!--no-store", store, "Store no stroke files (and write no hints)");
    cli.add_flag("!--no-hint", hints, "Hivora: leave the templates' hints as they are");
    cli.add_option("--report", reportPath,
                   "The report (JSON) to put the levels' figures in (default docs/levels/difficulty.json, "
                   "hivora docs/hivora/solutions.json)");
    cli.add_option("--workers", workers, "Worker processes that play candidates (default: one a core)")
        ->check(CLI::Range(1, 256));
    cli.add_flag("--quiet", quiet, "No progress bar");
    cli.add_flag("--verify", verify,
                 "Search nothing: put each level's stored winning stroke through the robustness test "
                 "(exit 0 all robust, 1 one is not, 3 one is missing)");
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
    // No default is captured for the help here, since the variable holds only the mark for "not
    // given"; the text names each mode's value instead. `--seconds` does the same.
    cli.add_option("--shift", shift,
                   "How far the whole winner is moved right, left, up and down, each of which must win, world "
                   "units (default 0.2, hivora 0.05; 0: not moved)")
        ->check(CLI::Range(0.0, 2.0));
    cli.add_option("--free-budget", options.freeBudget, "Plays the free search may make per level")
        ->check(CLI::Range(0, 1000000))
        ->capture_default_str();
    cli.add_option("--columns", columns, "Places across the area for the shape families")
        ->check(CLI::Range(1, 50))
        ->capture_default_str();
    cli.add_option("--rows", rows, "Places up the area for the shape families")
        ->check(CLI::Range(1, 50))
        ->capture_default_str();
    cli.add_option("--seconds", seconds, "Longest a play may run before it counts as undecided (default 12, hivora 14)")
        ->check(CLI::Range(1.0, 120.0));
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // CLI11 also throws for `--help`, for which `exit` returns 0. Any other parse error
        // becomes 2, whatever code the library gives it.
        return cli.exit(e) == 0 ? 0 : 2;
    }
    const bool hivora = mode == "hivora";
    // Has to be settled before the levels, because the default Hivora list is read from this
    // folder.
    if (contentDir.empty())
        contentDir = app::DefaultContentDir();
    if (levelsText.empty())
        levelsText = hivora ? AllHivoraLevels(contentDir) : "1-8";
    if (reportPath.empty())
        reportPath = hivora ? TUMBLA_HIVORA_REPORT_PATH : TUMBLA_REPORT_PATH;
    // Only the untouched 0 gets here, so a time the user gave is kept.
    if (seconds <= 0.0)
        seconds = hivora ? 14.0 : 12.0;
    // As far as the scenario tests move each mode's stored strokes.
    options.shift = shift >= 0.0 ? shift : hivora ? 0.05 : 0.2;
    const std::optional<std::vector<int>> levels = solver::ParseLevels(levelsText);
    // The search plays from the first seed, so an empty seed list cannot be run. The message names
    // the seeds only when the levels were fine.
    if (!levels || options.seeds.empty()) {
        std::cerr << (levels ? "--seeds names no seed" : "--levels names no level: " + levelsText) << "\n";
        return 2;
    }
    options.grid = {columns, rows};

    // Captures by value: the pool keeps the factory and calls it again in each process it forks,
    // replacements included.
    const solver::AdapterFactory factory = [hivora, contentDir, seconds]() -> std::unique_ptr<solver::ModeAdapter> {
        if (hivora)
            return std::make_unique<solver::HivoraAdapter>(contentDir, seconds);
        return std::make_unique<solver::TumblaAdapter>(contentDir, seconds);
    };
    // This process's own adapter answers questions about levels, such as plans, stems and ratings.
    // The plays of the search go to the pool's workers.
    const std::unique_ptr<solver::ModeAdapter> owned = factory();
    solver::ModeAdapter& adapter = *owned;
    // Loading every level first means a wrong number late in the list ends the run at once, not
    // after hours of search on the others.
    for (int level : *levels) {
        std::string error;
        if (!adapter.Load(level, error)) {
            std::cerr << "solve: " << error << "\n";
            return 3;
        }
    }
    solver::WorkerPool pool(factory, workers);
    // Returning here skips the search, the stroke files and the report; the pool's destructor
    // still stops the workers.
    if (verify)
        return VerifyStored(*levels, adapter, pool, strokesDir, options);
    // The bar goes to stderr and only to a terminal, so redirected output gets no progress text.
    solver::ProgressBar bar(std::cerr, !quiet && ::isatty(STDERR_FILENO));
    std::vector<solver::LevelReport> reports;
    bool stored = true;
    for (int level : *levels) {
        std::string error;
        // The check above left the last level loaded, and `PlanFor` plans for whichever level the
        // adapter holds.
        adapter.Load(level, error);
        solver::LevelReport report = solver::SolveLevel(
            level, pool, solver::PlanFor(adapter, options.grid), options,
            [&](const std::string& phase, size_t done, size_t total) { bar.Show(level, phase, done, total); });
        // Takes the bar off the terminal before the lines about stored files are printed.
        bar.Clear();
        // Must come before `Store`, which writes the stars into the winner's file. An unsolved
        // level may still carry a fragile winner, but that one gets no rating.
        if (report.solved)
            report.rating = adapter.Rate(report.winner->stroke);
        const std::string stem = adapter.StrokeStem(level);
        // The call stands left of `&&`, so a level is stored even when an earlier one failed; the
        // other way round, one failure would skip all later levels.
        if (store)
            stored = Store(report, stem, strokesDir, overwrite, std::cout) && stored;
        // Runs after `Store` because it reads the stroke back from disk. When an existing file was
        // kept, the hint follows that stroke and not the winner just found.
        if (store && hints && hivora)
            stored = StoreHint(level, strokesDir / (stem + ".json"), contentDir, std::cout) && stored;
        // The report is moved away here, so nothing after this may use it.
        reports.push_back(std::move(report));
    }
    solver::PrintTable(std::cout, reports);
    std::cout << fmt::format("{} workers, {:.1f} candidates/s\n", pool.Workers(), bar.PlaysPerSecond());
    // The new figures are merged into the report already at this path, and that happens even if a
    // stroke file could not be written.
    if (!solver::WriteReport(reportPath,
                             solver::MergeReport(solver::ReadReport(reportPath), adapter.ModeName(), reports))) {
        std::cerr << "solve: the report '" << reportPath.string() << "' cannot be written\n";
        return 3;
    }
    // A failed write outranks an unsolved level: the exit code is 3 even when the check below
    // would give 1.
    if (!stored)
        return 3;
    const bool all = std::all_of(reports.begin(), reports.end(), [](const auto& r) { return r.solved; });
    return all ? 0 : 1;
}
