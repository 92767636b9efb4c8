/*
 * Reports attribution calls as JSON on the desktop. Both methods take the same path: build the
 * fields, emit them to the trace, then add a service name and hand them to the event log if there
 * is one. The log is held by shared pointer, and the service name tells these entries from those
 * of other writers.
 */
#include "platform/attribution/SimulatedAttributionService.h"

#include "engine/services/Trace.h"

namespace platform {

void SimulatedAttributionService::SendEvent(std::string_view name, const std::map<std::string, std::string>&)
{
    nlohmann::json fields = {{"name", std::string(name)}};
    engine::Trace::Emit("attribution_event", fields);
    if (mLog) {
        fields["service"] = "attribution";
        mLog->Write(std::move(fields));
    }
}

void SimulatedAttributionService::LogAdRevenue(std::string_view networkName, MediationNetworkKind kind, double revenue,
                                               std::string_view currency,
                                               const std::map<std::string, std::string>& extra)
{
    // The ad unit id stays out of the trace and the log.
    nlohmann::json fields = {{"network", std::string(networkName)},
                             {"kind", kind == MediationNetworkKind::Mediation ? "mediation" : "ad_network"},
                             {"revenue", revenue},
                             {"currency", std::string(currency)}};
    // Only ad_type is taken from the extra values; when it is missing, the adType field is absent
    // rather than empty.
    if (auto it = extra.find("ad_type"); it != extra.end())
        fields["adType"] = it->second;
    engine::Trace::Emit("attribution_revenue", fields);
    if (mLog) {
        fields["service"] = "attribution";
        mLog->Write(std::move(fields));
    }
}

} // namespace platform
