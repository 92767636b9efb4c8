/*
 * Compares the shop's table and the dot pictures with TOTAL_SKIN and collects the mismatches; an
 * empty result means the rule holds. Only an unreadable table ends the check early, with that one
 * error, while a wrong entry count is noted and the check goes on.
 */
#include "game/tumbla/screens/ShopTableCheck.h"

#include "game/core/CONFIG.h"
#include "game/core/GameConfig.h"
#include "game/tumbla/screens/RewardScreen.h"

#include "engine/content/Resources.h"

#include <filesystem>
#include <string>

engine::ContentErrors CheckShopTable(const std::string& contentDir)
{
    constexpr const char* CONFIG_PATH = "Config/GameConfig";
    engine::ContentErrors errors;
    std::string error;
    const auto config = engine::Resources::TryLoad<GameConfig>(CONFIG_PATH, error);
    if (!config) {
        errors.push_back({CONFIG_PATH, "", "", "the shop's table cannot be read: " + error});
        return errors;
    }
    const int entries = static_cast<int>(config->shopConfig.size());
    if (entries != CONFIG::TOTAL_SKIN)
        errors.push_back(
            {CONFIG_PATH, "", "shopConfig",
             std::to_string(entries) + " shop entries for " + std::to_string(CONFIG::TOTAL_SKIN) + " skins"});
    // Runs over the skin ids, not the table's entries, so a short table still has every picture
    // checked. Skin 1 is reported as shopConfig[0].
    for (int id = 1; id <= CONFIG::TOTAL_SKIN; ++id) {
        const std::string sprite = RewardScreen::SkinSpritePath(id);
        if (!std::filesystem::exists(engine::Resources::FileOf(sprite, ".png")))
            errors.push_back({CONFIG_PATH, "", "shopConfig[" + std::to_string(id - 1) + "]",
                              "skin " + std::to_string(id) + " has no picture " + sprite + ".png"});
    }
    return errors;
}
