#pragma once

#include "platform/ads/SimMediationConfig.h"
#include "platform/adsnetwork/SimAdsNetworkConfig.h"
#include "platform/analytics/SimulatedAnalyticsService.h"
#include "platform/consent/SimulatedConsentService.h"
#include "platform/review/SimulatedReviewService.h"

#include <optional>
#include <string>

namespace app {

// One run's simulated outside services, from the --sdk-sim file (README, "SDK simulation").
struct SdkSim
{
    platform::SimAnalyticsConfig analytics;
    platform::SimMediationConfig mediation;
    platform::SimConsentConfig consent;
    platform::SimReviewConfig review;
    platform::SimAdsNetworkConfig adsNetwork;
    bool offline = false; // the device starts without network

    // Every section is optional; null with `error` naming the member when one is malformed.
    static std::optional<SdkSim> Parse(const nlohmann::json& json, std::string& error);
    static std::optional<SdkSim> Load(const std::string& path, std::string& error);
};

} // namespace app
