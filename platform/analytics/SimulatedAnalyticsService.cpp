/*
 * Plays out analytics start-up and logging from a configuration: the parsed settings decide when
 * the dependency check answers and with which status. Each logged event becomes one JSON object
 * that goes to the trace first and then, when a log was given, to the event log. The delayed
 * answer holds only a weak reference to the service, so it is dropped once the service is gone.
 */
#include "platform/analytics/SimulatedAnalyticsService.h"

#include "platform/sim/SimScheduler.h"
#include "platform/sim/SimScript.h"

#include "engine/services/Trace.h"

#include <cmath>

namespace platform {

std::optional<SimAnalyticsConfig> SimAnalyticsConfig::FromJson(const nlohmann::json& j, std::string& error)
{
    SimAnalyticsConfig config;
    // Null counts as no settings and yields the defaults; any other non-object is an error.
    if (j.is_null())
        return config;
    if (!j.is_object() || !ReadChoice(j, "init", {"ok", "late", "never", "unavailable"}, config.init, error) ||
        !ReadSeconds(j, "initDelay", config.initDelay, error) ||
        !ReadSeconds(j, "lateInitDelay", config.lateInitDelay, error)) {
        // For a non-object the readers never run, so an error passed in empty is still empty here.
        error = "analytics: " + (error.empty() ? std::string("expected an object") : error);
        return std::nullopt;
    }
    return config;
}

// Infinities become null as well as NaN, since JSON has no number for either.
nlohmann::json AnalyticsParamsJson(const std::vector<AnalyticsParam>& params)
{
    nlohmann::json out = nlohmann::json::object();
    for (const auto& [name, value] : params) {
        if (name == "ad_unit_name")
            out[name] = "(unit id)"; // unit ids stay out of the trace and the event log
        else if (const auto* text = std::get_if<std::string>(&value))
            out[name] = *text;
        else if (const double number = std::get<double>(value); std::isfinite(number))
            out[name] = number;
        else
            out[name] = nullptr;
    }
    return out;
}

SimulatedAnalyticsService::SimulatedAnalyticsService(SimAnalyticsConfig config, std::shared_ptr<EventLogFile> log)
    : mConfig(std::move(config)), mLog(std::move(log))
{}

void SimulatedAnalyticsService::CheckDependencies(std::function<void(int status)> done)
{
    if (mConfig.init == "never")
        return;
    const int status = mConfig.init == "unavailable" ? 2 : 0;
    // With the default delays, "late" answers 0 after 8 seconds and "unavailable" answers 2 after
    // 0.1 seconds.
    SimScheduler::After(mConfig.init == "late" ? mConfig.lateInitDelay : mConfig.initDelay,
                        [alive = std::weak_ptr<int>(mAlive), done = std::move(done), status] {
                            if (alive.lock() && done)
                                done(status);
                        });
}

void SimulatedAnalyticsService::LogEvent(std::string_view name, const std::vector<AnalyticsParam>& params)
{
    nlohmann::json fields = {{"name", std::string(name)}};
    if (!params.empty())
        fields["params"] = AnalyticsParamsJson(params);
    engine::Trace::Emit("analytics_event", fields);
    if (mLog) {
        // Added after the trace call, so only the log entry carries it.
        fields["service"] = "analytics";
        mLog->Write(std::move(fields));
    }
}

} // namespace platform
