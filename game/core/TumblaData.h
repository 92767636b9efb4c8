#pragma once

#include <string>

namespace Tumbla {

// The Tumbla mode's stored progress and settings. No state of its own: every getter reads the
// preference store (with the default noted), every setter writes it at once. Booleans are 1/0.
class Data
{
public:
    static int GetSkinPlayer(); // 1: skin in use, 1..TOTAL_SKIN
    static void SetSkinPlayer(int skinID);
    static int GetLevel(); // 1: the level counter, keeps counting past 90
    static void SetLevel(int level);
    static int GetLastLevel(); // 1
    static void SetLastLevel(int level);
    static int GetPlayLevel(); // 1: the template actually played, 1..90
    static void SetPlayLevel(int level);
    static int GetMoney(); // GameData::StartMoney()
    static void SetMoney(int money);
    static int GetTutorial();         // 0
    static void SetTutorial();        // writes 1
    static std::string GetWardrobe(); // "1": owned skin ids joined by ",", in order acquired
    static void SetWardrobe(const std::string& data);
    static int GetCurretSkinUnlock(); // 2: where the reward screen looks for the next skin
    static void SetCurrentSkinUnlock(int skinId);
    static int GetProgressSkin(); // 0
    static void SetProgressSkin(int count);
    static int GetSoundStatus(); // 1: gates every SoundManager::Play
    static void SetSoundStatus(int status);
    static int GetVibrateStatus(); // 1
    static void SetVibrateStatus(int status);
    static int GetRateViewStatus(); // 0: 1 once the rating prompt was shown
    static void SetRateViewStatus(int status);
    static int GetHintCount(); // 2: free hints left
    static void SetHintCount(int count);
};

} // namespace Tumbla
