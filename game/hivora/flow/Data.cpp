/*
 * Reads and writes the mode's integer preferences: the vibration switch, level unlocking, and the
 * reset of progress. ClearProgress relies on IsModeKey to choose what to delete, so a key that
 * IsModeKey does not recognise survives the reset.
 */
#include "game/hivora/flow/Data.h"

#include "engine/prefs/PlayerPrefs.h"

#include "engine/prefs/PrefsStore.h"
#include "engine/services/Log.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace Hivora {

bool Data::VibrateOn()
{
    return engine::PlayerPrefs::GetInt(IS_VIBRATE_ON, 1) >= 1;
}

void Data::UnlockNext(int index)
{
    using engine::PlayerPrefs;
    const std::string next = LEVEL_KEY + std::to_string(index + 1);
    if (!PlayerPrefs::HasKey(next))
        PlayerPrefs::SetInt(next, 0);
    if (!PlayerPrefs::HasKey(PASS_LEVEL))
        PlayerPrefs::SetInt(PASS_LEVEL, 0);
    // The mark only moves forward: with pass 5, finishing index 7 stores 8, while replaying index
    // 2 changes nothing. The cap is 299, the last zero-based index.
    const int pass = PlayerPrefs::GetInt(PASS_LEVEL, 0);
    if (index + 1 >= pass)
        PlayerPrefs::SetInt(PASS_LEVEL,
                            pass >= TOTAL_LEVEL - 1 ? TOTAL_LEVEL - 1 : std::min(index + 1, TOTAL_LEVEL - 1));
}

bool Data::IsModeKey(std::string_view key)
{
    for (const char* name :
         {CURRENT_LEVEL, LEVEL_FINDING_HOME, PASS_LEVEL, PASS_FINDINGMODE_LEVEL, IS_FIRST_TIME_OPEN, GAME_COIN,
          GAME_SKIN, GAME_BG, IS_SOUND_ON, IS_MUSIC_ON, IS_VIBRATE_ON, IS_REMOVE_ADS_PURCHASE})
        if (key == name)
            return true;
    // The size test demands something after the prefix, so "level_12" matches and a bare "level_"
    // does not.
    for (std::string_view prefix :
         {std::string_view(LEVEL_KEY), std::string_view("shop_item_"), std::string_view("shop_bg_")})
        if (key.size() > prefix.size() && key.substr(0, prefix.size()) == prefix)
            return true;
    // "level" + index: the template drawn for a level from 50 on.
    const std::string_view level = "level";
    // Only digits may follow: "level50" matches, "level" and "levels" do not. The lambda takes
    // unsigned char because isdigit is undefined for negative char values.
    return key.size() > level.size() && key.substr(0, level.size()) == level &&
           std::all_of(key.begin() + static_cast<long>(level.size()), key.end(),
                       [](unsigned char c) { return std::isdigit(c) != 0; });
}

void Data::ClearProgress()
{
    using engine::PlayerPrefs;
    int deleted = 0;
    for (const auto& entry : PlayerPrefs::Store().Entries())
        if (IsModeKey(entry.key)) {
            PlayerPrefs::DeleteKey(entry.key);
            ++deleted;
        }
    engine::Debug::Logf("Hivora: cleared {} preferences of this mode", deleted);
}

} // namespace Hivora
