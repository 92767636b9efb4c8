#pragma once

#include <nlohmann/json.hpp>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

// Makes each level's hint from its proven winning stroke. For every stroke script
// tests/scenarios/strokes/level-N.json (exactly that name: the other scripts of a level are
// misses and variants), the hint template content/Level/Hints/Hint N.json gets the stroke's
// world points as its path markers, and the level template Level/Level N gets a "Hint" child
// made from it when it has none. A hint is therefore a stroke known to win. The kind of an
// existing hint (a tutorial, say) is kept; a new one is a paid hint.
namespace hintgen {

struct Point
{
    float x = 0.0f;
    float y = 0.0f;
};

// The points of the script's first world stroke; nullopt (with `error`) when it has none.
std::optional<std::vector<Point>> StrokePoints(const nlohmann::json& script, std::string& error);
// The level number of a winning stroke's file name ("level-12.json" is 12), or 0.
int LevelOfStrokeFile(const std::string& fileName);
// The hint template for these markers.
nlohmann::ordered_json MakeHint(const std::vector<Point>& markers, const std::string& hintType);
// The level template's text with a "Hint" child made from Level/Hints/Hint N added to its
// children; the text unchanged when it already has one, nullopt when it has no children list.
std::optional<std::string> LinkHint(const std::string& levelText, int level);

struct Report
{
    int written = 0;
    std::vector<std::string> problems;
};
// Regenerates the hint of every winning stroke in `strokesDir` into `contentDir`.
Report Run(const std::filesystem::path& strokesDir, const std::filesystem::path& contentDir);

} // namespace hintgen
