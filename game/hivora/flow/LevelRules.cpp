#include "game/hivora/flow/LevelRules.h"

#include "game/hivora/actors/BeeSpawnerController.h"
#include "game/hivora/actors/LevelController.h"
#include "game/hivora/actors/Player.h"

#include "engine/content/CheckContent.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

using namespace engine;

namespace {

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
    if (pet.skins.empty() || !pet.skins[0])
        errors.push_back({file, where, "Player.skins", "a pet needs a skin"});
}

void CheckLevel(const std::string& file, const GameObject& root, const LevelController& level, ContentErrors& errors)
{
    if (level.player.empty())
        errors.push_back({file, root.name, "LevelController.player", "a level needs at least one pet"});
    if (!(level.LineLenghLimit > 0.0f))
        errors.push_back({file, root.name, "LevelController.LineLenghLimit", "a level needs ink above 0"});
    for (const auto& hive : level.beeSpawnLst) {
        if (!hive)
            continue;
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
    if (const LevelController* level = root.GetComponent<LevelController>())
        CheckLevel(path, root, *level, errors);
}

void RegisterHivoraContentRules()
{
    AddTemplateCheck(&CheckHivoraTemplate);
}
