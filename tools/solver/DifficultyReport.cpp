/*
 * Converts solver results to JSON, merges them into an earlier report and keeps that report on
 * disk; it also prints them as a text table. An update goes from ReadReport through MergeReport,
 * which calls LevelJson for each result, to WriteReport. A null JSON value stands for "no earlier
 * report" between the first two, so a first run needs no special case. PrintTable works from the
 * results directly and shows only those it is given.
 */
#include "DifficultyReport.h"

#include "engine/services/Log.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>

namespace solver {

namespace {

// `v` to `parts` parts of one (100: hundredths), without the float noise of a multiplied unit.
double Rounded(double v, double parts)
{
    // With 1000 parts 0.12345 becomes 123.45, then 123, then 0.123.
    return std::round(v * parts) / parts;
}

} // namespace

nlohmann::json LevelJson(const LevelReport& r)
{
    nlohmann::json points = nlohmann::json::array();
    // Without a winner "stroke" stays an empty list and "family" is empty, so both keys are
    // present for unsolved levels too.
    if (r.winner)
        for (const Point& p : r.winner->stroke.points)
            points.push_back({p.x, p.y});
    nlohmann::json level = {{"level", r.level},
                            {"solved", r.solved},
                            {"family", r.winner ? r.winner->family : ""},
                            {"jitterWinShare", Rounded(r.jitterWinShare, 1000)},
                            {"shiftWinShare", Rounded(r.shiftWinShare, 1000)},
                            {"familyWinShare", Rounded(r.FamilyWinShare(), 1000)},
                            {"familyCandidates", r.familyCandidates},
                            {"plays", r.plays},
                            {"seconds", Rounded(r.seconds, 100)},
                            {"reason", r.reason},
                            {"stroke", points}};
    // These two keys exist only for rated levels; a reader has to test for them.
    if (r.rating) {
        level["inkFraction"] = Rounded(r.rating->inkFraction, 1000);
        level["stars"] = r.rating->stars;
    }
    return level;
}

nlohmann::json MergeReport(const nlohmann::json& existing, const std::string& mode,
                           const std::vector<LevelReport>& reports)
{
    // Keyed by level number, which leaves one entry per level and writes them in ascending order
    // whatever the order of `reports`.
    std::map<int, nlohmann::json> levels;
    // An earlier report of another mode is dropped whole. is_object comes first because value()
    // throws on anything else, including the null from ReadReport.
    if (existing.is_object() && existing.value("mode", "") == mode && existing.contains("levels") &&
        existing["levels"].is_array())
        for (const auto& level : existing["levels"])
            if (level.is_object() && level.contains("level") && level["level"].is_number_integer())
                levels[level["level"].get<int>()] = level;
    // Runs after the old entries are in, so a new result replaces the old one of its level and
    // levels not solved this time keep theirs.
    for (const LevelReport& r : reports)
        levels[r.level] = LevelJson(r);
    nlohmann::json out = {{"mode", mode}, {"levels", nlohmann::json::array()}};
    for (auto& [number, level] : levels)
        out["levels"].push_back(level);
    return out;
}

nlohmann::json ReadReport(const std::filesystem::path& path)
{
    std::ifstream in(path);
    // A missing file is normal and gives no warning, unlike one that exists but does not parse.
    if (!in)
        return nullptr;
    try {
        return nlohmann::json::parse(in);
    } catch (const nlohmann::json::exception& e) {
        engine::Debug::LogWarning(
            fmt::format("solve: the report '{}' cannot be read ({}); it is written anew", path.string(), e.what()));
        return nullptr;
    }
}

bool WriteReport(const std::filesystem::path& path, const nlohmann::json& report)
{
    std::error_code ec;
    if (path.has_parent_path())
        std::filesystem::create_directories(path.parent_path(), ec);
    // The report is written beside its target and then renamed over it, so a failed write leaves
    // the earlier report in place.
    const std::filesystem::path temp = path.string() + ".part";
    {
        // The inner block closes the stream before the rename. If the folder could not be created,
        // opening fails and the check below returns false.
        std::ofstream out(temp);
        out << report.dump(2) << "\n";
        if (!out)
            return false;
    }
    std::filesystem::rename(temp, path, ec);
    return !ec;
}

void PrintTable(std::ostream& out, const std::vector<LevelReport>& reports)
{
    // One rated level is enough to add the ink and stars columns; unrated rows then show "-" so
    // the notes stay aligned.
    const bool rated = std::any_of(reports.begin(), reports.end(), [](const LevelReport& r) { return r.rating; });
    out << fmt::format("{:>5}  {:<6}  {:<6}  {:>13}  {:>11}  {:>13}  {:>8}  ", "level", "solved", "family",
                       "jitter wins", "shift wins", "family wins", "seconds");
    out << (rated ? fmt::format("{:>6}  {:>5}  ", "ink", "stars") : "") << "note\n";
    for (const LevelReport& r : reports) {
        // Shares are fractions, printed as percentages: 0.125 in the family column gives 12.5%.
        // Each width is one less than in the heading, to leave room for the percent sign.
        out << fmt::format("{:>5}  {:<6}  {:<6}  {:>12.0f}%  {:>10.0f}%  {:>12.1f}%  {:>8.1f}  ", r.level,
                           r.solved ? "yes" : "no", r.winner ? r.winner->family : "-", r.jitterWinShare * 100,
                           r.shiftWinShare * 100, r.FamilyWinShare() * 100, r.seconds);
        if (rated)
            out << (r.rating ? fmt::format("{:>5.0f}%  {:>5}  ", r.rating->inkFraction * 100, r.rating->stars)
                             : fmt::format("{:>6}  {:>5}  ", "-", "-"));
        out << r.reason << "\n";
    }
}

} // namespace solver
