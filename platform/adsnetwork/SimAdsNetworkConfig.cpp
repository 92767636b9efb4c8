/*
 * Builds the simulated ad network's configuration from JSON, checking members in a fixed order and
 * stopping at the first bad one. The load and show readers are handed to ReadList to parse single
 * script entries. The currency is not read here, so it keeps its default.
 */
#include "platform/adsnetwork/SimAdsNetworkConfig.h"

namespace platform {

namespace {

bool ReadLoad(const nlohmann::json& j, SimAdsNetworkConfig::Load& out, std::string& error)
{
    // A bare name is shorthand for an object: "error" becomes {"result": "error"}, and the checks
    // below serve both forms.
    const nlohmann::json entry = j.is_string() ? nlohmann::json{{"result", j}} : j;
    if (!entry.is_object()) {
        error = "a load entry is a result name or an object";
        return false;
    }
    return ReadChoice(entry, "result", {"fill", "error", "never"}, out.result, error) &&
           ReadSeconds(entry, "latency", out.latency, error);
}

bool ReadShow(const nlohmann::json& j, SimAdsNetworkConfig::Show& out, std::string& error)
{
    const nlohmann::json entry = j.is_string() ? nlohmann::json{{"result", j}} : j;
    if (!entry.is_object()) {
        error = "a show entry is a result name or an object";
        return false;
    }
    return ReadChoice(entry, "result", {"ok", "cannot_show", "fail_open", "no_close", "double_close"}, out.result,
                      error) &&
           ReadSeconds(entry, "duration", out.duration, error);
}

} // namespace

std::optional<SimAdsNetworkConfig> SimAdsNetworkConfig::FromJson(const nlohmann::json& j, std::string& error)
{
    SimAdsNetworkConfig config;
    // A null section is valid and gives the defaults.
    if (j.is_null())
        return config;
    bool ok = j.is_object();
    if (!ok)
        error = "expected an object";
    // The && chain stops at the first failure, so a later member cannot overwrite its message.
    ok = ok && ReadChoice(j, "init", {"ok", "never"}, config.init, error) &&
         ReadSeconds(j, "initDelay", config.initDelay, error) &&
         ReadList(j, "appOpenLoad", config.appOpenLoad, ReadLoad, error) &&
         ReadList(j, "appOpenShow", config.appOpenShow, ReadShow, error) &&
         ReadList(j, "bannerLoad", config.bannerLoad, ReadLoad, error);
    if (ok && j.contains("responseInfo")) {
        ok = j["responseInfo"].is_boolean();
        if (ok)
            config.responseInfo = j["responseInfo"].get<bool>();
        else
            error = "\"responseInfo\" must be true or false";
    }
    if (ok && j.contains("valueMicros")) {
        // The type is tested before get, which would throw on text. 1500 passes; 1.5 and -1 are
        // refused.
        ok = j["valueMicros"].is_number_integer() && j["valueMicros"].get<long long>() >= 0;
        if (ok)
            config.valueMicros = j["valueMicros"].get<long long>();
        else
            error = "\"valueMicros\" must be a whole number, zero or more";
    }
    if (!ok) {
        // The prefix tells the reader which section of the file the message is about.
        error = "adsnetwork: " + error;
        return std::nullopt;
    }
    return config;
}

} // namespace platform
