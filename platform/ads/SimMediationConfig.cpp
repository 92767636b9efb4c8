/*
 * Reads the JSON settings of the simulated mediation into a SimMediationConfig. FromJson starts
 * from the constructor's defaults, reads the initialization settings, then one optional section
 * per ad format, passing ReadLoad, ReadShow and ReadRevenue to ReadList as the entry readers. The
 * first bad value ends the parse with nullopt and an error that names its place.
 */
#include "platform/ads/SimMediationConfig.h"

#include <cmath>
#include <limits>

namespace platform {

namespace {

bool ReadLoad(const nlohmann::json& j, SimMediationConfig::Load& out, std::string& error)
{
    // A bare "no_fill" is wrapped as {"result": "no_fill"}, so the short form passes the same
    // check as the object form; the latency is left as it was.
    if (j.is_string())
        return ReadChoice(nlohmann::json{{"result", j}}, "result", {"fill", "no_fill", "error", "never"}, out.result,
                          error);
    if (!j.is_object()) {
        error = "a load entry is a result name or an object";
        return false;
    }
    // The && chain stops at the first failure, so a later field cannot replace its error. A partly
    // filled entry does no harm, because FromJson then drops the whole config.
    return ReadChoice(j, "result", {"fill", "no_fill", "error", "never"}, out.result, error) &&
           ReadSeconds(j, "latency", out.latency, error);
}

bool ReadShow(const nlohmann::json& j, SimMediationConfig::Show& out, std::string& error)
{
    const std::vector<std::string> results = {"ok", "display_fail", "never", "duplicate_displayed", "duplicate_hidden"};
    if (j.is_string())
        return ReadChoice(nlohmann::json{{"result", j}}, "result", results, out.result, error);
    if (!j.is_object()) {
        error = "a show entry is a result name or an object";
        return false;
    }
    return ReadChoice(j, "result", results, out.result, error) && ReadSeconds(j, "duration", out.duration, error) &&
           ReadChoice(j, "close", {"auto", "player"}, out.close, error) &&
           ReadChoice(j, "focus", {"closed_first", "focus_first", "none"}, out.focus, error) &&
           ReadChoice(j, "reward", {"granted", "closed_early", "after_hidden", "late", "duplicate", "never"},
                      out.reward, error);
}

bool ReadRevenue(const nlohmann::json& j, double& out, std::string& error)
{
    if (j.is_number()) {
        out = j.get<double>();
        return true;
    }
    if (j.is_string()) {
        const std::string s = j.get<std::string>();
        // JSON has no literals for NaN or infinity, so they are written as strings; other strings,
        // even "1.5", fall through to the error.
        if (s == "NaN") {
            out = std::numeric_limits<double>::quiet_NaN();
            return true;
        }
        if (s == "inf" || s == "-inf") {
            out = s == "inf" ? std::numeric_limits<double>::infinity() : -std::numeric_limits<double>::infinity();
            return true;
        }
    }
    error = "a revenue is a number, \"NaN\", \"inf\" or \"-inf\"";
    return false;
}

} // namespace

// These fallbacks are set before FromJson reads anything, so a format without a section keeps its
// own, such as 0.002 for rewarded.
SimMediationConfig::SimMediationConfig()
{
    Of(AdFormat::Interstitial).revenue.fallback = 0.001;
    Of(AdFormat::Rewarded).revenue.fallback = 0.002;
    Of(AdFormat::Banner).revenue.fallback = 0.0001;
    Of(AdFormat::Mrec).revenue.fallback = 0.0002;
}

std::optional<SimMediationConfig> SimMediationConfig::FromJson(const nlohmann::json& j, std::string& error)
{
    SimMediationConfig config;
    // A null value is valid and gives the plain defaults, unlike a list or a number, which is an
    // error.
    if (j.is_null())
        return config;
    if (!j.is_object()) {
        error = "mediation: expected an object";
        return std::nullopt;
    }
    if (!ReadChoice(j, "init", {"ok", "late", "never"}, config.init, error) ||
        !ReadSeconds(j, "initDelay", config.initDelay, error) ||
        !ReadSeconds(j, "lateInitDelay", config.lateInitDelay, error)) {
        error = "mediation: " + error;
        return std::nullopt;
    }
    for (AdFormat format : {AdFormat::Interstitial, AdFormat::Rewarded, AdFormat::Banner, AdFormat::Mrec}) {
        const char* name = AdFormatName(format);
        // An absent format keeps its defaults; keys that match no format name are never looked at
        // here.
        if (!j.contains(name))
            continue;
        const auto& f = j[name];
        Format& out = config.Of(format);
        // The object test comes first, so ReadList never sees a section of another type.
        if (!f.is_object() || !ReadList(f, "load", out.load, ReadLoad, error) ||
            !ReadList(f, "show", out.show, ReadShow, error) ||
            !ReadList(f, "revenue", out.revenue, ReadRevenue, error)) {
            // Only this case has no message yet; the readers set their own. "rewarded": 5 ends as
            // "mediation.rewarded: expected an object".
            if (!f.is_object())
                error = "expected an object";
            error = std::string("mediation.") + name + ": " + error;
            return std::nullopt;
        }
    }
    return config;
}

} // namespace platform
