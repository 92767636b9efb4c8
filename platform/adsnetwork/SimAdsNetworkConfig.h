#pragma once

#include "platform/sim/SimScript.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <string>

namespace platform {

// How the simulated ad network behaves; the "adsnetwork" section of the --sdk-sim file (README).
struct SimAdsNetworkConfig
{
    struct Load
    {
        std::string result = "fill"; // fill, error, never
        double latency = 0.5;        // seconds until the answer
    };
    struct Show
    {
        std::string result = "ok"; // ok, cannot_show, fail_open, no_close, double_close
        double duration = 3.0;     // seconds the advertisement stays up
    };

    std::string init = "ok"; // ok, never
    double initDelay = 0.1;
    SimScript<Load> appOpenLoad;
    SimScript<Show> appOpenShow;
    SimScript<Load> bannerLoad;
    bool responseInfo = true;     // false: the network sends no response information
    long long valueMicros = 1500; // paid value of one impression
    std::string currency = "USD";

    // Null with `error` naming the member when the section is malformed.
    static std::optional<SimAdsNetworkConfig> FromJson(const nlohmann::json& j, std::string& error);
};

} // namespace platform
