#include "game/sdk/QV_Data.h"

#include "engine/prefs/PlayerPrefs.h"

std::string QV_Data::GetStringData(std::string_view key)
{
    return engine::PlayerPrefs::GetString(key, "");
}

int QV_Data::GetIntData(std::string_view key)
{
    return engine::PlayerPrefs::GetInt(key, 0);
}

bool QV_Data::GetBoolData(std::string_view key)
{
    return engine::PlayerPrefs::GetInt(key, 0) != 0;
}
