#pragma once

#include "platform/analytics/AnalyticsService.h"
#include "platform/analytics/EventLogFile.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <optional>

namespace platform {

// How the simulated analytics starts; the "analytics" section of the --sdk-sim file.
struct SimAnalyticsConfig
{
    std::string init = "ok"; // ok, late, never, unavailable
    double initDelay = 0.1;
    double lateInitDelay = 8.0;

    static std::optional<SimAnalyticsConfig> FromJson(const nlohmann::json& j, std::string& error);
};

// The desktop's analytics: each event goes to the trace ("analytics_event" {name, params}) and to
// the event log. The dependency check answers after the configured delay (or never).
class SimulatedAnalyticsService final : public AnalyticsService
{
public:
    SimulatedAnalyticsService(SimAnalyticsConfig config, std::shared_ptr<EventLogFile> log);

    void CheckDependencies(std::function<void(int status)> done) override;
    void SetSessionTimeout(double seconds) override { mSessionTimeout = seconds; }
    void LogEvent(std::string_view name, const std::vector<AnalyticsParam>& params) override;

private:
    SimAnalyticsConfig mConfig;
    std::shared_ptr<EventLogFile> mLog;
    double mSessionTimeout = 1800.0;
    std::shared_ptr<int> mAlive = std::make_shared<int>(0);
};

// Analytics parameters as a JSON object for the trace and the event log (numbers stay numbers;
// NaN becomes null; the ad unit id is left out).
nlohmann::json AnalyticsParamsJson(const std::vector<AnalyticsParam>& params);

} // namespace platform
