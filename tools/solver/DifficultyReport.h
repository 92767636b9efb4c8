#pragma once

#include "Search.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

namespace solver {

// One level's figures as the level notes keep them, with the winner's points ("stroke",
// the robust one, or the best fragile one of a level not solved) and, where the mode grades
// wins, the share of the ink it spends ("inkFraction") and its "stars".
nlohmann::json LevelJson(const LevelReport& report);

// The report file's content: `existing` (a report written before, or null) with the levels of
// `reports` put in or replaced, every level once, in order.
nlohmann::json MergeReport(const nlohmann::json& existing, const std::string& mode,
                           const std::vector<LevelReport>& reports);

// The report file at `path`, or null when there is none or it cannot be read (logged).
nlohmann::json ReadReport(const std::filesystem::path& path);
bool WriteReport(const std::filesystem::path& path, const nlohmann::json& report);

// A table, one line a level: solved, the shares of jittered and of shifted copies that win, the share of
// family candidates that win, the time, the winner's ink share and stars (where the mode
// grades wins), and why a level is not solved.
void PrintTable(std::ostream& out, const std::vector<LevelReport>& reports);

} // namespace solver
