#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace platform {

// One named parameter of an analytics event: text or a number.
using AnalyticsParam = std::pair<std::string, std::variant<std::string, double>>;

// The analytics service. Events sent before the dependency check has answered "available" are
// lost by the service itself, so callers wait for it. Main thread only.
class AnalyticsService
{
public:
    virtual ~AnalyticsService() = default;

    // `done(status)`: 0 when the service is available; it may never answer.
    virtual void CheckDependencies(std::function<void(int status)> done) = 0;
    virtual void SetSessionTimeout(double seconds) = 0;
    virtual void LogEvent(std::string_view name, const std::vector<AnalyticsParam>& params = {}) = 0;
};

} // namespace platform
