#pragma once

#include "platform/analytics/AnalyticsService.h"

namespace platform {

// Analytics that writes down every event; the test answers the dependency check (`answer`).
class RecordingAnalyticsService final : public AnalyticsService
{
public:
    void CheckDependencies(std::function<void(int status)> done) override { answer = std::move(done); }
    void SetSessionTimeout(double seconds) override { sessionTimeout = seconds; }
    void LogEvent(std::string_view name, const std::vector<AnalyticsParam>& params) override
    {
        events.emplace_back(name);
        lastParams = params;
    }

    std::function<void(int status)> answer;
    double sessionTimeout = 0.0;
    std::vector<std::string> events;
    std::vector<AnalyticsParam> lastParams;
};

} // namespace platform
