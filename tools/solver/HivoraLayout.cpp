/*
 * Turns a level template's JSON tree into what a solver needs before it plays: the ink, the pen
 * area and the world places of pets, hives and bombs. A recursive walk from the root hands each
 * object's place and combined scale down to its children and picks up component fields on the way.
 * An object that instantiates another template is also classified by that template's file, through
 * a cache that lives for one layout read. Failures come back as an empty optional with the reason
 * in `error`; missing ink or pets are judged only once the whole tree is walked.
 */
#include "HivoraLayout.h"

#include "engine/core/GameObject.h"
#include "game/hivora/flow/GameManager.h"

#include <algorithm>
#include <fstream>
#include <functional>
#include <map>

namespace fs = std::filesystem;

namespace solver {

namespace {

struct Kinds
{
    bool pet = false;
    bool hive = false;
    bool bomb = false;
};

// Looks at the object's own components only; children are left to the caller. The flags are
// independent, so one object can be several kinds at once, and a missing or malformed component
// list gives none.
Kinds KindsOf(const nlohmann::json& object)
{
    Kinds kinds;
    const auto components = object.find("components");
    if (components == object.end() || !components->is_array())
        return kinds;
    for (const auto& c : *components) {
        const std::string type = c.is_object() ? c.value("type", "") : "";
        kinds.pet = kinds.pet || type == "Player";
        kinds.hive = kinds.hive || type == "BeeSpawnerController";
        kinds.bomb = kinds.bomb || type == "BombController";
    }
    return kinds;
}

// The fallback replaces the whole point, never one coordinate: [4] gives the fallback, while [4,
// 2, 9] gives {4, 2} and the third number is ignored.
Point Vec2(const nlohmann::json& object, const char* key, Point fallback)
{
    const auto v = object.find(key);
    if (v == object.end() || !v->is_array() || v->size() < 2 || !(*v)[0].is_number() || !(*v)[1].is_number())
        return fallback;
    return {(*v)[0].get<double>(), (*v)[1].get<double>()};
}

// Reads the templates that objects instantiate, each once.
class TemplateKinds
{
public:
    explicit TemplateKinds(std::string contentDir) : mContentDir(std::move(contentDir)) {}

    Kinds Of(const std::string& name)
    {
        const auto found = mKinds.find(name);
        if (found != mKinds.end())
            return found->second;
        std::string error;
        const std::optional<nlohmann::json> root = ReadTemplateJson(fs::path(mContentDir) / (name + ".json"), error);
        // What the template holds anywhere counts at its instance's place (a bomb prop's
        // controller may sit on a child).
        Kinds kinds;
        // A std::function rather than a plain lambda, because the scan has to call itself for the
        // children.
        std::function<void(const nlohmann::json&)> scan = [&](const nlohmann::json& object) {
            if (!object.is_object())
                return;
            const Kinds own = KindsOf(object);
            kinds = {kinds.pet || own.pet, kinds.hive || own.hive, kinds.bomb || own.bomb};
            for (const auto& child : object.value("children", nlohmann::json::array()))
                scan(child);
        };
        if (root)
            scan(*root);
        // An unreadable template is stored too, as no kind at all, so its file is not tried again
        // and its error text goes no further.
        return mKinds[name] = kinds;
    }

private:
    std::string mContentDir;
    std::map<std::string, Kinds> mKinds;
};

} // namespace

fs::path HivoraTemplatePath(const std::string& contentDir, int level)
{
    return fs::path(contentDir) / "Levels" / ("Level-" + std::to_string(level) + ".json");
}

std::optional<nlohmann::json> ReadTemplateJson(const fs::path& path, std::string& error)
{
    std::ifstream in(path);
    if (!in) {
        error = "cannot read " + path.string();
        return std::nullopt;
    }
    try {
        // The null means no parser callback, the first true makes bad input throw (caught below
        // and turned into `error`), and the second skips comments.
        return nlohmann::json::parse(in, nullptr, true, true);
    } catch (const nlohmann::json::exception& e) {
        error = path.string() + " is not JSON: " + e.what();
        return std::nullopt;
    }
}

std::optional<HivoraLayout> ReadHivoraLayout(const nlohmann::json& root, const std::string& contentDir,
                                             std::string& error)
{
    HivoraLayout layout;
    const double scale = Hivora::GameManager::LEVEL_SCALE;
    // Stands unless some component has a valid `playArea`.
    layout.area = {-3.7, 3.7, -6.7, 6.7};
    TemplateKinds templates(contentDir);
    // Rotations are left out: the places the families aim at are the objects' origins.
    std::function<void(const nlohmann::json&, Point, Point, bool)> walk = [&](const nlohmann::json& object,
                                                                              Point origin, Point factor, bool top) {
        if (!object.is_object())
            return;
        // The root's own position and scale are not read: the level sits at the origin, and its
        // scale comes in as the first `factor`.
        const Point local = top ? Point{} : Vec2(object, "position", {});
        const Point own = top ? Point{1.0, 1.0} : Vec2(object, "scale", {1.0, 1.0});
        // An object's own scale moves its children but not itself. With a parent at 0 and a factor
        // of 0.5, a child at x 4 with scale 2 lands at 2, and its own children get a factor of 1.
        const Point at{origin.x + factor.x * local.x, origin.y + factor.y * local.y};
        const Point inner{factor.x * own.x, factor.y * own.y};
        Kinds kinds = KindsOf(object);
        if (object.contains("template") && object["template"].is_string()) {
            const Kinds from = templates.Of(object["template"].get<std::string>());
            // Components on the instance add to those of its template, so the object can go into
            // more than one of the lists below.
            kinds = {kinds.pet || from.pet, kinds.hive || from.hive, kinds.bomb || from.bomb};
        }
        if (kinds.pet)
            layout.pets.push_back(at);
        if (kinds.hive)
            layout.hives.push_back(at);
        if (kinds.bomb)
            layout.bombs.push_back(at);
        for (const auto& c : object.value("components", nlohmann::json::array())) {
            if (!c.is_object() || !c.contains("fields") || !c["fields"].is_object())
                continue;
            const auto& fields = c["fields"];
            // If several controllers set the limit, the last one in walk order (parents before
            // children) wins.
            if (c.value("type", "") == "LevelController" && fields.contains("LineLenghLimit") &&
                fields["LineLenghLimit"].is_number())
                layout.ink = fields["LineLenghLimit"].get<double>();
            const auto area = fields.find("playArea");
            if (area != fields.end() && area->is_array() && area->size() == 4 &&
                std::all_of(area->begin(), area->end(), [](const auto& v) { return v.is_number(); })) {
                // The four numbers are x, y, width and height, used without the level scale: [-3,
                // -5, 6, 10] gives x from -2.8 to 2.8 and y from -4.8 to 4.8.
                const double x = (*area)[0], y = (*area)[1], w = (*area)[2], h = (*area)[3];
                // A margin inside the pen's area: the finger is clamped at its edge.
                layout.area = {x + 0.2, x + w - 0.2, y + 0.2, y + h - 0.2};
            }
        }
        for (const auto& child : object.value("children", nlohmann::json::array()))
            walk(child, at, inner, false);
    };
    walk(root, {0.0, 0.0}, {scale, scale}, true);
    // Ink starts at 0, so a level that sets no limit fails here just like one that sets zero.
    if (!(layout.ink > 0.0)) {
        error = "the level has no ink (LineLenghLimit)";
        return std::nullopt;
    }
    if (layout.pets.empty()) {
        error = "the level has no pet";
        return std::nullopt;
    }
    return layout;
}

} // namespace solver
