#pragma once

#include "game/sdk/RemoteConfigData.h"

#include "engine/content/ConfigAsset.h"

#include <vector>

namespace QuorvexSDK {

// The remote-configuration defaults ("RemoteConfig/RemoteConfigData"): every key the game reads,
// its type and its default. Read-only at run time.
class QV_RemoteConfig final : public engine::ConfigAsset
{
public:
    static constexpr const char* PATH = "RemoteConfig/RemoteConfigData";

    const std::vector<RemoteConfigData>& Data() const { return _data; }
    // The first row whose key is `key` exactly, or null.
    const RemoteConfigData* Find(std::string_view key) const;

    std::vector<RemoteConfigData> _data;
};

} // namespace QuorvexSDK
