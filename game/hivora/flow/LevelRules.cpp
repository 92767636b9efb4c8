/*
 * Looks for faults in Hivora levels and reports each as an entry of file, object path, field and
 * message, without stopping at the first. CheckHivoraTemplate works on a built object tree: it
 * passes the pets to CheckPet and the root's level controller to CheckLevel. CheckHivoraLevelSet
 * reads the JSON files directly, because it compares numbers across templates and with the scene
 * and needs no built objects for that.
 */
#include "game/hivora/flow/LevelRules.h"

#include "game/hivora/actors/BeeSpawnerController.h"
#include "game/hivora/actors/LevelController.h"
#include "game/hivora/actors/Player.h"
#include "game/hivora/drawing/DrawingManager.h"
#include "game/tumbla/actors/EnemyView.h"

#include "engine/content/CheckContent.h"
#include "engine/content/JsonReader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <sstream>

using namespace engine;

namespace {

// Climbs from the object and puts each parent's name in front until it meets the root. A "Skin"
// under "Dog" in the root "Level-3" grows from "Skin" to "Dog/Skin" and comes back as
// "Level-3/Dog/Skin".
std::string PathOf(const GameObject& object, const GameObject& root)
{
    std::string path = object.name;
    for (const Transform* t = object.transform().parent(); t && &t->gameObject() != &root; t = t->parent())
        path = t->gameObject().name + "/" + path;
    return &object == &root ? root.name : root.name + "/" + path;
}

void CheckPet(const std::string& file, const GameObject& root, const Player& pet, ContentErrors& errors)
{
    const std::string where = PathOf(pet.gameObject(), root);
    if (pet.randomTarget.empty())
        errors.push_back({file, where, "Player.randomTarget", "a pet needs at least one aim point for its bees"});
    for (size_t i = 0; i < pet.randomTarget.size(); ++i)
        if (!pet.randomTarget[i])
            errors.push_back(
                {file, where, "Player.randomTarget[" + std::to_string(i) + "]", "the aim point is missing"});
    // The first skin is judged here together with an empty list, which is why the loop below
    // reports a missing entry only from index 1. Two null skins thus give two errors, one for
    // "Player.skins" and one for "Player.skins[1]", and none twice.
    if (pet.skins.empty() || !pet.skins[0])
        errors.push_back({file, where, "Player.skins", "a pet needs a skin"});
    for (size_t i = 0; i < pet.skins.size(); ++i) {
        const GameObject* skin = pet.skins[i].Get();
        if (i > 0 && !skin)
            errors.push_back({file, where, "Player.skins[" + std::to_string(i) + "]", "the skin is missing"});
        // A bee that gets through breaks the skin: a skin without the breakable view cannot show it.
        else if (skin && !skin->GetComponentInChildren<EnemyView>(true))
            errors.push_back({file, where, "Player.skins[" + std::to_string(i) + "]",
                              "the skin '" + skin->name + "' has no EnemyView to break"});
    }
}

void CheckLevel(const std::string& file, const GameObject& root, const LevelController& level, ContentErrors& errors)
{
    if (level.player.empty())
        errors.push_back({file, root.name, "LevelController.player", "a level needs at least one pet"});
    // Written as "not above 0" so that a NaN is reported too; a plain "<= 0" would let it pass.
    if (!(level.LineLenghLimit > 0.0f))
        errors.push_back({file, root.name, "LevelController.LineLenghLimit", "a level needs ink above 0"});
    // The drawing manager takes the level's ink unless it sets its own: two inks disagree on
    // where the bar and the stars stand.
    if (level.draw && level.draw->lenghLimit > 0.0f && level.draw->lenghLimit != level.LineLenghLimit)
        errors.push_back({file, PathOf(level.draw->gameObject(), root), "Hivora.DrawingManager.lenghLimit",
                          "ink " + std::to_string(level.draw->lenghLimit) + " is not the level's LineLenghLimit " +
                              std::to_string(level.LineLenghLimit)});
    for (const auto& hive : level.beeSpawnLst) {
        if (!hive)
            continue;
        // A hive without a groupMoveTo counts as having 0 entries, so it is reported as soon as
        // the level asks for a bee. With 3 children and 5 bees per hive the error reads "3 entry
        // points for 5 bees"; spare entries are accepted.
        const int entries = hive->groupMoveTo ? hive->groupMoveTo->transform().childCount() : 0;
        if (entries < level.countOfBeePerBeehive)
            errors.push_back({file, PathOf(hive->gameObject(), root), "BeeSpawnerController.groupMoveTo",
                              std::to_string(entries) + " entry points for " +
                                  std::to_string(level.countOfBeePerBeehive) + " bees"});
    }
}

} // namespace

void CheckHivoraTemplate(const std::string& path, const GameObject& root, ContentErrors& errors)
{
    for (const Player* pet : root.GetComponentsInChildren<Player>(true))
        CheckPet(path, root, *pet, errors);
    // The level controller is looked for on the root alone, while pets may sit at any depth.
    if (const LevelController* level = root.GetComponent<LevelController>())
        CheckLevel(path, root, *level, errors);
}

namespace {

// Gives no value both for a file that does not open and for text that is not valid JSON, so
// callers cannot tell the two apart.
std::optional<nlohmann::json> ReadJson(const std::filesystem::path& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    nlohmann::json doc;
    std::string error;
    if (!in || !JsonReader::Parse(text.str(), doc, error))
        return std::nullopt;
    return doc;
}

// The first value of `field` on a component of type `type` anywhere in the object tree.
std::optional<double> FieldOf(const nlohmann::json& object, const std::string& type, const std::string& field)
{
    if (!object.is_object())
        return std::nullopt;
    // An object's own components come before its descendants, and the search goes depth first. A
    // matching component whose field is absent or not a number does not end it.
    for (const auto& c : object.value("components", nlohmann::json::array()))
        if (c.is_object() && c.value("type", "") == type && c.contains("fields") && c["fields"].is_object() &&
            c["fields"].contains(field) && c["fields"][field].is_number())
            return c["fields"][field].get<double>();
    for (const auto& list : {"children", "objects"})
        for (const auto& child : object.value(list, nlohmann::json::array()))
            if (auto found = FieldOf(child, type, field))
                return found;
    return std::nullopt;
}

} // namespace

ContentErrors CheckHivoraLevelSet(const std::string& contentDir)
{
    namespace fs = std::filesystem;
    ContentErrors errors;
    std::map<int, fs::path> templates;
    std::error_code ec;
    // With the error code passed, a folder that cannot be opened gives an empty range instead of
    // an exception, and the check ends below without errors.
    for (const auto& entry : fs::directory_iterator(fs::path(contentDir) / "Levels", ec)) {
        const std::string stem = entry.path().stem().string();
        const std::string prefix = "Level-";
        // At most five digits may follow the prefix, which keeps std::stoi within int; "Level-12"
        // is stored under 12, while "Level-12b" is passed over.
        if (entry.path().extension() == ".json" && stem.rfind(prefix, 0) == 0 && stem.size() > prefix.size() &&
            stem.size() < prefix.size() + 6 &&
            std::all_of(stem.begin() + prefix.size(), stem.end(), [](unsigned char c) { return std::isdigit(c); }))
            templates[std::stoi(stem.substr(prefix.size()))] = entry.path();
    }
    if (templates.empty())
        return errors;
    const int highest = templates.rbegin()->first;
    // The map is sorted, so its last key is the highest number and needs no test itself. Templates
    // 1, 2 and 5 give errors for 3 and 4.
    for (int n = 1; n < highest; ++n)
        if (!templates.count(n))
            errors.push_back(
                {"Levels/Level-" + std::to_string(n), "", "",
                 "missing: the Hivora levels run from Level-1 to Level-" + std::to_string(highest) + " without a gap"});
    const std::optional<nlohmann::json> scene = ReadJson(fs::path(contentDir) / "Scenes" / "Hivora.json");
    // A scene that cannot be read, or one without the field, counts as a cut-off of 0, which means
    // no limit: the ink comparison is then left out.
    const double cutOff = scene ? FieldOf(*scene, "Hivora.GameManager", "lineLenghtLimitDrawing").value_or(0.0) : 0.0;
    if (cutOff <= 0.0)
        return errors;
    for (const auto& [n, path] : templates) {
        const std::optional<nlohmann::json> level = ReadJson(path);
        const double ink = level ? FieldOf(*level, "LevelController", "LineLenghLimit").value_or(0.0) : 0.0;
        // An unreadable template has ink 0 and cannot get in here, because the cut-off is above 0;
        // that is why level can be dereferenced below. With a cut-off of 12, ink 12 passes and ink
        // 15 is reported.
        if (ink > cutOff)
            errors.push_back(
                {"Levels/Level-" + std::to_string(n), level->value("name", ""), "LevelController.LineLenghLimit",
                 "ink " + std::to_string(ink) + " is more than the drawing cut-off " + std::to_string(cutOff) +
                     " (Scenes/Hivora, Hivora.GameManager.lineLenghtLimitDrawing)"});
    }
    return errors;
}

void RegisterHivoraContentRules()
{
    // Only the per-template check is registered; CheckHivoraLevelSet needs the whole content
    // folder and has to be called on its own.
    AddTemplateCheck(&CheckHivoraTemplate);
}
