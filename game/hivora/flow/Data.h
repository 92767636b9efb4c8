#pragma once

#include <string_view>

namespace Hivora {

// The Hivora mode's constants and preference keys (all int values).
class Data
{
public:
    enum class SwitchLevel { caseone = 0, casetwo = 1, casethree = 2 };

    static constexpr int TOTAL_LEVEL = 300;
    static constexpr int TOTAL_FINDING_HOME = 30;
    static constexpr SwitchLevel SWITCH_LEVEL = SwitchLevel::caseone;
    static constexpr int TEMPLATE_COUNT = 50; // "Levels/Level-1" .. "Levels/Level-50"

    static constexpr const char* CURRENT_LEVEL = "current_level";
    static constexpr const char* LEVEL_FINDING_HOME = "level_finding_home";
    static constexpr const char* PASS_LEVEL = "pass_level";
    static constexpr const char* PASS_FINDINGMODE_LEVEL = "pass_finding_level";
    static constexpr const char* IS_FIRST_TIME_OPEN = "fist_time";
    static constexpr const char* GAME_COIN = "game_coin";
    static constexpr const char* GAME_SKIN = "game_skin";
    static constexpr const char* GAME_BG = "game_bg";
    static constexpr const char* IS_SOUND_ON = "sound_on";
    static constexpr const char* IS_MUSIC_ON = "music_on";
    static constexpr const char* IS_VIBRATE_ON = "vibrate_on";
    static constexpr const char* IS_REMOVE_ADS_PURCHASE = "remove_ads";
    static constexpr const char* LEVEL_KEY = "level_";
    static constexpr const char* REMOVE_ADS = "";
    static constexpr const char* INTER_TIME = "inter_time";
    static constexpr const char* INTER_RESUME = "inter_resume";

    // Vibration is on unless the player switched it off: a fresh install has no key yet.
    static bool VibrateOn();
    // Level `index` is done (won or skipped): the next one appears in the list ("level_" + next
    // created with 0 when missing) and "pass_level" moves up to it, never past the last level.
    static void UnlockNext(int index);
    // Whether `key` is one of this mode's preferences (progress, coins, shop, settings).
    static bool IsModeKey(std::string_view key);
    // Deletes every preference of this mode and nothing else.
    static void ClearProgress();
};

} // namespace Hivora
