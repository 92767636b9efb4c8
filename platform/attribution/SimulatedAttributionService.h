#pragma once

#include "platform/analytics/EventLogFile.h"
#include "platform/attribution/AttributionService.h"

#include <memory>

namespace platform {

// The desktop's attribution: events go to the trace ("attribution_event" {name},
// "attribution_revenue" {network, revenue, currency, adType}) and to the event log.
class SimulatedAttributionService final : public AttributionService
{
public:
    explicit SimulatedAttributionService(std::shared_ptr<EventLogFile> log) : mLog(std::move(log)) {}

    void SendEvent(std::string_view name, const std::map<std::string, std::string>& values) override;
    void LogAdRevenue(std::string_view networkName, MediationNetworkKind kind, double revenue,
                      std::string_view currency, const std::map<std::string, std::string>& extra) override;

private:
    std::shared_ptr<EventLogFile> mLog;
};

} // namespace platform
