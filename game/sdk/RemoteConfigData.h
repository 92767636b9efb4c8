#pragma once

#include "engine/reflect/FieldTraits.h"

#include <cstdint>
#include <string>

namespace QuorvexSDK {

enum class DATA_TYPE : int32_t { NUMBER = 0, BOOLEAN = 1, STRING = 2 };

// One row of the remote-configuration defaults: the key (also the preference key its fetched
// value is stored under), how it is stored and read, and its default as text.
struct RemoteConfigData
{
    std::string VariableName;
    DATA_TYPE Type = DATA_TYPE::NUMBER;
    std::string DefaultValue;
};

} // namespace QuorvexSDK

namespace engine {
// {"VariableName": "ads_interval", "Type": "NUMBER", "DefaultValue": "30"}
template <> struct FieldTraits<QuorvexSDK::RemoteConfigData>
{
    static std::string TypeName() { return "RemoteConfigData"; }
    static bool FromJson(const nlohmann::json& j, QuorvexSDK::RemoteConfigData& out, FieldReadContext& ctx,
                         std::string& error);
    static nlohmann::json ToJson(const QuorvexSDK::RemoteConfigData& v, FieldWriteContext& ctx);
    static void Copy(const QuorvexSDK::RemoteConfigData& src, QuorvexSDK::RemoteConfigData& dst, const CloneContext&)
    {
        dst = src;
    }
};
} // namespace engine
