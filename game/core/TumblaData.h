#pragma once

#include <string>

namespace Tumbla {

// The Tumbla mode's stored progress and settings. No state of its own: every getter reads the
// preference store (default in brackets), every setter writes it at once. Booleans are 1/0.
class Data
{
public:
    // Skin in use, 1..TOTAL_SKIN [1].
    static int GetSkinPlayer();
    static void SetSkinPlayer(int skinID);
    // The level counter shown to the player; keeps counting past 90 [1].
    static int GetLevel();
    static void SetLevel(int level);
    // Kept for older saves; nothing reads it [1].
    static int GetLastLevel();
    static void SetLastLevel(int level);
    // The template actually played, 1..90 [1].
    static int GetPlayLevel();
    static void SetPlayLevel(int level);
    // Coins [GameData::StartMoney()].
    static int GetMoney();
    static void SetMoney(int money);
    // Kept for older saves [0]; SetTutorial writes 1.
    static int GetTutorial();
    static void SetTutorial();
    // Owned skin ids joined by ",", in the order acquired, always starting with "1" ["1"].
    static std::string GetWardrobe();
    static void SetWardrobe(const std::string& data);
    // Where the reward screen starts looking for the next skin to offer [2].
    static int GetCurretSkinUnlock();
    static void SetCurrentSkinUnlock(int skinId);
    // Kept for older saves [0].
    static int GetProgressSkin();
    static void SetProgressSkin(int count);
    // 1 on, 0 off; gates every SoundManager::Play [1].
    static int GetSoundStatus();
    static void SetSoundStatus(int status);
    // 1 on, 0 off [1].
    static int GetVibrateStatus();
    static void SetVibrateStatus(int status);
    // 1 once the rating prompt has been shown [0].
    static int GetRateViewStatus();
    static void SetRateViewStatus(int status);
    // Free hints left [2].
    static int GetHintCount();
    static void SetHintCount(int count);
};

} // namespace Tumbla
