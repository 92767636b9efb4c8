#pragma once

#include "platform/ads/AdEvent.h"
#include "platform/sim/SimScript.h"

#include <nlohmann/json.hpp>

#include <array>
#include <optional>
#include <string>

namespace platform {

// How the simulated mediation behaves; the "mediation" section of the --sdk-sim file (README).
struct SimMediationConfig
{
    struct Load
    {
        std::string result = "fill"; // fill, no_fill, error, never
        double latency = 0.5;        // seconds until the answer
    };
    struct Show
    {
        std::string result = "ok";          // ok, display_fail, never, duplicate_displayed, duplicate_hidden
        double duration = 5.0;              // the card's countdown, seconds
        std::string close = "auto";         // auto: closes itself at the end; player: waits for the close button
        std::string focus = "closed_first"; // closed_first, focus_first, none: order of "hidden" and the focus return
        std::string reward = "granted";     // rewarded: granted, closed_early, after_hidden, late, duplicate, never
    };
    struct Format
    {
        SimScript<Load> load;
        SimScript<Show> show;
        SimScript<double> revenue; // USD per paid impression; "NaN", "inf", "-inf" allowed
    };

    SimMediationConfig();

    std::string init = "ok"; // ok, late, never
    double initDelay = 0.2;  // seconds; "late" uses lateInitDelay
    double lateInitDelay = 8.0;
    std::array<Format, 4> formats; // by AdFormat

    Format& Of(AdFormat format) { return formats[static_cast<size_t>(format)]; }

    // Null with `error` naming the member when the section is malformed.
    static std::optional<SimMediationConfig> FromJson(const nlohmann::json& j, std::string& error);
};

} // namespace platform
