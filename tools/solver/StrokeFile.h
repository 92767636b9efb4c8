#pragma once

#include "ModeAdapter.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <optional>
#include <string>

namespace solver {

// A stroke as a stroke script, the format of tests/scenarios/strokes: one "stroke" action
// starting at `start` seconds with its "world" points and "duration", and the fields of
// `extra` (an object: what the solver records of the stroke, "stars" say; the game ignores them).
nlohmann::json StrokeScript(const Stroke& stroke, double start, const nlohmann::json& extra = nullptr);

// The first "stroke" action of a stroke script; nothing (with the reason) when there is none
// or it is malformed.
std::optional<Stroke> ParseStrokeScript(const nlohmann::json& script, std::string& error);

enum class SaveResult { Written, Kept, Failed };

// Writes the stroke script to `path`. An existing file is kept unless `overwrite`: the stored
// strokes are the proven ones.
SaveResult SaveStrokeScript(const std::filesystem::path& path, const Stroke& stroke, double start, bool overwrite,
                            const nlohmann::json& extra = nullptr);

} // namespace solver
