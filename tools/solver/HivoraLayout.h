#pragma once

#include "ModeAdapter.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace solver {

// What the Hivora solver reads from a level template before it plays it: the ink, the area
// the pen is held in, and where the pets, hives and bombs stand, all in world units (the game
// places the level at the origin, scaled by its level scale).
struct HivoraLayout
{
    double ink = 0.0;
    PlayArea area;
    std::vector<Point> pets;
    std::vector<Point> hives;
    std::vector<Point> bombs;
};

// The template file of level N in `contentDir` ("Levels/Level-N.json").
std::filesystem::path HivoraTemplatePath(const std::string& contentDir, int level);

// A template file read as JSON, its comments skipped; nothing (with the reason) when it cannot.
std::optional<nlohmann::json> ReadTemplateJson(const std::filesystem::path& path, std::string& error);

// The layout of the template `root`; `contentDir` resolves the templates it instantiates (a
// pet, a hive or a bomb may come from one). Nothing, with the reason, when the level has no
// ink or no pet.
std::optional<HivoraLayout> ReadHivoraLayout(const nlohmann::json& root, const std::string& contentDir,
                                             std::string& error);

} // namespace solver
