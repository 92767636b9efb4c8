/*
 * Finds level files that are almost the same level. Each level's object tree is flattened by
 * Collect into a list of kinds with positions, sizes and turns, mirrored back if its root is
 * mirrored. NearCopies then pairs off the objects of two such lists, and CheckLevelLayouts runs it
 * over each pair of levels and reports the matches as content errors.
 */
#include "app/LevelLayoutCheck.h"

#include "engine/content/JsonReader.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>

namespace app {

namespace {

namespace fs = std::filesystem;

// The fallback covers a missing field, a short array and a non-number alike, so callers can read
// an incomplete object without checks of their own.
double Component(const nlohmann::json& object, const char* field, size_t index, double fallback)
{
    const auto it = object.find(field);
    if (it == object.end() || !it->is_array() || it->size() <= index || !(*it)[index].is_number())
        return fallback;
    return (*it)[index].get<double>();
}

// A template name wins over the components. The component types are sorted first, so types B and A
// in either order both give "A+B". An empty result marks a pure group.
std::string KindOf(const nlohmann::json& object)
{
    if (object.contains("template") && object["template"].is_string())
        return object["template"].get<std::string>();
    std::vector<std::string> types;
    if (object.contains("components") && object["components"].is_array())
        for (const auto& c : object["components"])
            if (c.is_object() && c.contains("type") && c["type"].is_string())
                types.push_back(c["type"].get<std::string>());
    std::sort(types.begin(), types.end());
    std::string kind;
    for (const std::string& t : types)
        kind += (kind.empty() ? "" : "+") + t;
    return kind;
}

// Only offsets are handed down; a parent's scale and rotation do not affect its children here.
// With mirror -1, a group at x 2 holding a child at x 1 gives -2 for the group and -3 for the
// child.
void Collect(const nlohmann::json& children, double offsetX, double offsetY, double mirror,
             std::vector<LayoutObject>& out)
{
    if (!children.is_array())
        return;
    for (const auto& child : children) {
        if (!child.is_object())
            continue;
        const double x = offsetX + Component(child, "position", 0, 0.0) * mirror;
        const double y = offsetY + Component(child, "position", 1, 0.0);
        const std::string kind = KindOf(child);
        if (!kind.empty())
            out.push_back({kind, x, y, Component(child, "scale", 0, 1.0), Component(child, "scale", 1, 1.0),
                           Component(child, "rotation", 2, 0.0) * mirror});
        if (child.contains("children"))
            Collect(child["children"], x, y, mirror, out);
    }
}

// Position is judged by straight-line distance, not per axis: 0.2 off in both x and y is about
// 0.28 and fails a tolerance of 0.25.
bool Close(const LayoutObject& a, const LayoutObject& b, const LayoutTolerance& t)
{
    return std::hypot(a.x - b.x, a.y - b.y) <= t.position && std::abs(a.scaleX - b.scaleX) <= t.scale &&
           std::abs(a.scaleY - b.scaleY) <= t.scale && std::abs(a.degrees - b.degrees) <= t.degrees;
}

} // namespace

std::vector<LayoutObject> LevelLayout(const nlohmann::json& level)
{
    std::vector<LayoutObject> out;
    if (!level.is_object() || !level.contains("children"))
        return out;
    // Only the sign of the root's x scale counts; its size is ignored.
    const double mirror = Component(level, "scale", 0, 1.0) < 0.0 ? -1.0 : 1.0;
    Collect(level["children"], 0.0, 0.0, mirror, out);
    return out;
}

bool NearCopies(const std::vector<LayoutObject>& a, const std::vector<LayoutObject>& b,
                const LayoutTolerance& tolerance)
{
    // Two empty layouts do not match, otherwise all levels without objects would be reported as
    // copies of one another.
    if (a.size() != b.size() || a.empty())
        return false;
    std::vector<bool> used(b.size(), false);
    for (const LayoutObject& object : a) {
        // The size of b stands for "no partner yet". Each object takes the nearest free match of
        // its kind, and a taken one is not offered again, so two stacked objects cannot both claim
        // the same partner.
        size_t partner = b.size();
        double nearest = 0.0;
        for (size_t i = 0; i < b.size(); ++i) {
            if (used[i] || b[i].kind != object.kind || !Close(object, b[i], tolerance))
                continue;
            const double d = std::hypot(object.x - b[i].x, object.y - b[i].y);
            if (partner == b.size() || d < nearest) {
                partner = i;
                nearest = d;
            }
        }
        if (partner == b.size())
            return false;
        used[partner] = true;
    }
    return true;
}

engine::ContentErrors CheckLevelLayouts(const std::string& contentDir)
{
    const std::regex name(R"(Level (\d+)\.json)");
    std::map<int, std::vector<LayoutObject>> levels;
    std::error_code ec;
    // An error code is used instead of exceptions: if the folder cannot be opened, the loop does
    // not run and no problem is reported.
    for (auto it = fs::directory_iterator(fs::path(contentDir) / "Level", ec); !ec && it != fs::directory_iterator();
         it.increment(ec)) {
        std::smatch m;
        const std::string file = it->path().filename().string();
        if (!std::regex_match(file, m, name))
            continue;
        std::stringstream text;
        text << std::ifstream(it->path()).rdbuf();
        nlohmann::json doc;
        std::string error;
        // A file that does not parse is reported by the file checks already.
        if (engine::JsonReader::Parse(text.str(), doc, error))
            levels[std::stoi(m[1])] = LevelLayout(doc);
    }
    // The map is sorted by level number, so each pair is met once and filed under the higher one:
    // copies 3 and 7 give a problem for level 7 that names level 3. The 0.25 in the message
    // repeats the default tolerance and has to change with it.
    engine::ContentErrors problems;
    for (auto a = levels.begin(); a != levels.end(); ++a)
        for (auto b = std::next(a); b != levels.end(); ++b)
            if (NearCopies(a->second, b->second))
                problems.push_back({"Level/Level " + std::to_string(b->first), "", "",
                                    "a near copy of Level/Level " + std::to_string(a->first) +
                                        ": the same objects, each within 0.25 of its place and size"});
    return problems;
}

} // namespace app
