/*
 * Maps each stored value of the Tumbla mode to a key in CONFIG and a fallback for when nothing is
 * stored. Getters and setters go straight to PlayerPrefs, with no cache and no range checks, so
 * callers must pass valid values. Together the fallbacks describe a new player: level 1, skin 1
 * owned and in use, sound and vibration on.
 */
#include "game/core/TumblaData.h"

#include "game/core/CONFIG.h"
#include "game/core/GameData.h"

#include "engine/prefs/PlayerPrefs.h"

using engine::PlayerPrefs;

namespace Tumbla {

int Data::GetSkinPlayer()
{
    return PlayerPrefs::GetInt(CONFIG::KEY_SKIN_PLAYER, 1);
}
void Data::SetSkinPlayer(int skinID)
{
    PlayerPrefs::SetInt(CONFIG::KEY_SKIN_PLAYER, skinID);
}
int Data::GetLevel()
{
    return PlayerPrefs::GetInt(CONFIG::KEY_LEVEL, 1);
}
void Data::SetLevel(int level)
{
    // The played template has its own key, so a caller that moves the counter must also call
    // SetPlayLevel if the template should change.
    PlayerPrefs::SetInt(CONFIG::KEY_LEVEL, level);
}
int Data::GetLastLevel()
{
    return PlayerPrefs::GetInt(CONFIG::KEY_LAST_LEVEL, 1);
}
void Data::SetLastLevel(int level)
{
    PlayerPrefs::SetInt(CONFIG::KEY_LAST_LEVEL, level);
}
int Data::GetPlayLevel()
{
    return PlayerPrefs::GetInt(CONFIG::KEY_PLAY_LEVEL, 1);
}
void Data::SetPlayLevel(int level)
{
    PlayerPrefs::SetInt(CONFIG::KEY_PLAY_LEVEL, level);
}
int Data::GetMoney()
{
    // StartMoney() is evaluated on each read, even when a balance is stored.
    return PlayerPrefs::GetInt(CONFIG::KEY_MONEY, GameData::StartMoney());
}
void Data::SetMoney(int money)
{
    // Replaces the whole balance: to add 50 coins to 100, read 100 and store 150.
    PlayerPrefs::SetInt(CONFIG::KEY_MONEY, money);
}
int Data::GetTutorial()
{
    return PlayerPrefs::GetInt(CONFIG::KEY_TUTORIAL, 0);
}
void Data::SetTutorial()
{
    PlayerPrefs::SetInt(CONFIG::KEY_TUTORIAL, 1);
}
std::string Data::GetWardrobe()
{
    // The fallback agrees with GetSkinPlayer's, so the default skin counts as owned.
    return PlayerPrefs::GetString(CONFIG::KEY_WARDROBE, "1");
}
void Data::SetWardrobe(const std::string& data)
{
    // Replaces the whole list: adding skin 3 to "1,2" means passing "1,2,3".
    PlayerPrefs::SetString(CONFIG::KEY_WARDROBE, data);
}
int Data::GetCurretSkinUnlock()
{
    // Skin 1 is owned from the start, so the search begins at 2.
    return PlayerPrefs::GetInt(CONFIG::KEY_SKIN_UNLOCK, 2);
}
void Data::SetCurrentSkinUnlock(int skinId)
{
    PlayerPrefs::SetInt(CONFIG::KEY_SKIN_UNLOCK, skinId);
}
int Data::GetProgressSkin()
{
    return PlayerPrefs::GetInt(CONFIG::KEY_PROGRESS_SKIN, 0);
}
void Data::SetProgressSkin(int count)
{
    PlayerPrefs::SetInt(CONFIG::KEY_PROGRESS_SKIN, count);
}
int Data::GetSoundStatus()
{
    return PlayerPrefs::GetInt(CONFIG::KEY_SOUND, 1);
}
void Data::SetSoundStatus(int status)
{
    PlayerPrefs::SetInt(CONFIG::KEY_SOUND, status);
}
int Data::GetVibrateStatus()
{
    return PlayerPrefs::GetInt(CONFIG::KEY_VIBRATE, 1);
}
// VibrationController keeps a copy of this value; call its UpdateVibrateStatus after a change.
void Data::SetVibrateStatus(int status)
{
    PlayerPrefs::SetInt(CONFIG::KEY_VIBRATE, status);
}
int Data::GetRateViewStatus()
{
    return PlayerPrefs::GetInt(CONFIG::KEY_RATE, 0);
}
void Data::SetRateViewStatus(int status)
{
    PlayerPrefs::SetInt(CONFIG::KEY_RATE, status);
}
int Data::GetHintCount()
{
    return PlayerPrefs::GetInt(CONFIG::KEY_HINT, 2);
}
void Data::SetHintCount(int count)
{
    PlayerPrefs::SetInt(CONFIG::KEY_HINT, count);
}

} // namespace Tumbla
