/*
 * Turns a JSON simulation file into the settings of the simulated services. Load reads the text
 * and passes the parsed value to Parse, which lets each service's config type read its own
 * section. The caller gets the complete set or nullopt with a message in `error`.
 */
#include "app/SdkSim.h"

#include <fstream>

namespace app {

std::optional<SdkSim> SdkSim::Parse(const nlohmann::json& json, std::string& error)
{
    if (!json.is_object()) {
        error = "an SDK simulation file is a JSON object";
        return std::nullopt;
    }
    // A misspelt section such as "reviews" is an error rather than silently ignored.
    for (const auto& [key, value] : json.items())
        if (key != "analytics" && key != "mediation" && key != "consent" && key != "review" && key != "offline" &&
            key != "adsnetwork") {
            error = "unknown section '" + key + "'";
            return std::nullopt;
        }
    SdkSim sim;
    // An absent section is passed on as JSON null.
    auto section = [&](const char* name) { return json.contains(name) ? json[name] : nlohmann::json(); };
    auto analytics = platform::SimAnalyticsConfig::FromJson(section("analytics"), error);
    auto mediation = platform::SimMediationConfig::FromJson(section("mediation"), error);
    // Each further section is read only if those before it succeeded, so a failure in "consent"
    // keeps its message.
    auto consent =
        analytics && mediation ? platform::SimConsentConfig::FromJson(section("consent"), error) : std::nullopt;
    auto review = consent ? platform::SimReviewConfig::FromJson(section("review"), error) : std::nullopt;
    auto adsNetwork = review ? platform::SimAdsNetworkConfig::FromJson(section("adsnetwork"), error) : std::nullopt;
    if (!analytics || !mediation || !consent || !review || !adsNetwork)
        return std::nullopt;
    // Checked first because value() below throws on a wrong type, such as "yes".
    if (json.contains("offline") && !json["offline"].is_boolean()) {
        error = "\"offline\" must be true or false";
        return std::nullopt;
    }
    sim.analytics = *analytics;
    sim.mediation = std::move(*mediation);
    sim.consent = *consent;
    sim.review = *review;
    sim.adsNetwork = std::move(*adsNetwork);
    sim.offline = json.value("offline", false);
    return sim;
}

std::optional<SdkSim> SdkSim::Load(const std::string& path, std::string& error)
{
    std::ifstream in(path);
    if (!in) {
        error = "cannot read SDK simulation '" + path + "'";
        return std::nullopt;
    }
    // The arguments turn exceptions off and allow comments in the file; malformed text gives a
    // discarded value.
    const nlohmann::json json = nlohmann::json::parse(in, nullptr, false, true);
    if (json.is_discarded()) {
        error = "SDK simulation '" + path + "' is not valid JSON";
        return std::nullopt;
    }
    auto sim = Parse(json, error);
    if (!sim)
        error = "SDK simulation '" + path + "': " + error;
    return sim;
}

} // namespace app
