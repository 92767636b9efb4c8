#pragma once

#include "engine/content/ContentError.h"

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace app {

// One placed object of a level template: what it is (its template, or the types of its
// components when it has none) and where, how large and how turned it stands.
struct LayoutObject
{
    std::string kind;
    double x = 0.0;
    double y = 0.0;
    double scaleX = 1.0;
    double scaleY = 1.0;
    double degrees = 0.0;
};

// A level's layout: every placed object below its root (groups that hold nothing but
// children count through their children, at their offset). A mirrored level is read
// unmirrored, so that a mirror image is no new level either.
std::vector<LayoutObject> LevelLayout(const nlohmann::json& level);

struct LayoutTolerance
{
    double position = 0.25; // world units
    double scale = 0.25;
    double degrees = 5.0;
};

// Two layouts are near copies when they hold the same objects and each of one has a partner
// in the other within the tolerance.
bool NearCopies(const std::vector<LayoutObject>& a, const std::vector<LayoutObject>& b,
                const LayoutTolerance& tolerance = {});

// The content rule of `tumbla check-content`: one problem for each pair of Tumbla level
// templates (Level/Level N.json) that are near copies, naming both.
engine::ContentErrors CheckLevelLayouts(const std::string& contentDir);

} // namespace app
