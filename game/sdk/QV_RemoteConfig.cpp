/*
 * Finds a defaults row by scanning in order, so an earlier duplicate wins.
 */
#include "game/sdk/QV_RemoteConfig.h"

namespace QuorvexSDK {

const RemoteConfigData* QV_RemoteConfig::Find(std::string_view key) const
{
    for (const auto& row : _data)
        if (row.VariableName == key)
            return &row;
    return nullptr;
}

} // namespace QuorvexSDK
