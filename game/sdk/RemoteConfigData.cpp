/*
 * Converts a defaults row between JSON and RemoteConfigData. Reading checks the shape, then the
 * fields that are present, then the key, and stops at the first problem with the field's name in
 * front of the message. Writing emits all three fields.
 */
#include "game/sdk/RemoteConfigData.h"

namespace engine {

bool FieldTraits<QuorvexSDK::RemoteConfigData>::FromJson(const nlohmann::json& j, QuorvexSDK::RemoteConfigData& out,
                                                         FieldReadContext& ctx, std::string& error)
{
    if (!j.is_object()) {
        error = "expected an object with VariableName, Type and DefaultValue";
        return false;
    }
    // Parsing works on a copy, so a failure leaves `out` untouched; a field absent from the JSON
    // keeps the value `out` came in with.
    QuorvexSDK::RemoteConfigData row = out;
    if (j.contains("VariableName") &&
        !FieldTraits<std::string>::FromJson(j["VariableName"], row.VariableName, ctx, error)) {
        error = "VariableName: " + error;
        return false;
    }
    if (j.contains("Type") && !FieldTraits<QuorvexSDK::DATA_TYPE>::FromJson(j["Type"], row.Type, ctx, error)) {
        error = "Type: " + error;
        return false;
    }
    if (j.contains("DefaultValue") &&
        !FieldTraits<std::string>::FromJson(j["DefaultValue"], row.DefaultValue, ctx, error)) {
        error = "DefaultValue: " + error;
        return false;
    }
    // Tested on the finished row, so a key left out fails like an empty one unless `out` already
    // had a name.
    if (row.VariableName.empty()) {
        error = "VariableName: a row needs a key";
        return false;
    }
    out = std::move(row);
    return true;
}

nlohmann::json FieldTraits<QuorvexSDK::RemoteConfigData>::ToJson(const QuorvexSDK::RemoteConfigData& v,
                                                                 FieldWriteContext& ctx)
{
    return {{"VariableName", v.VariableName},
            {"Type", FieldTraits<QuorvexSDK::DATA_TYPE>::ToJson(v.Type, ctx)},
            {"DefaultValue", v.DefaultValue}};
}

} // namespace engine
