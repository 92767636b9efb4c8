/*
 * Keeps coins and skin directly in PlayerPrefs with no cached copy, so the static methods work
 * without an Instance and see changes made elsewhere.
 */
#include "game/hivora/flow/DataManager.h"

#include "game/hivora/flow/Data.h"

#include "engine/prefs/PlayerPrefs.h"
#include "engine/services/Log.h"

using engine::PlayerPrefs;

void DataManager::Awake()
{
    if (!Instance)
        Instance = this;
    if (!PlayerPrefs::HasKey(Hivora::Data::GAME_COIN))
        PlayerPrefs::SetInt(Hivora::Data::GAME_COIN, 0);
}

void DataManager::OnDestroy()
{
    // Only the registered object clears Instance; destroying a duplicate leaves it alone.
    if (Instance.Get() == this)
        Instance = nullptr;
}

int DataManager::GetCoin()
{
    return PlayerPrefs::GetInt(Hivora::Data::GAME_COIN, 0);
}

void DataManager::UpdateCoin(int value)
{
    // The value is a change, not a total: 10 coins and a value of 5 store 15.
    PlayerPrefs::SetInt(Hivora::Data::GAME_COIN, GetCoin() + value);
}

bool DataManager::DidHaveKey(std::string_view key)
{
    engine::Debug::Logf("DataManager: key {}", key);
    return PlayerPrefs::HasKey(key);
}

void DataManager::SetSkin(int skin)
{
    PlayerPrefs::SetInt(Hivora::Data::GAME_SKIN, skin);
}

int DataManager::GetSkin()
{
    return PlayerPrefs::GetInt(Hivora::Data::GAME_SKIN, 0);
}
