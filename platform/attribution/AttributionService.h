#pragma once

#include <map>
#include <string>
#include <string_view>

namespace platform {

// Which kind of network a revenue came through, in the attribution SDK's own terms.
enum class MediationNetworkKind { Mediation, AdNetwork };

// The attribution SDK: in-app events and advertisement revenue. Main thread only.
class AttributionService
{
public:
    virtual ~AttributionService() = default;

    virtual void SendEvent(std::string_view name, const std::map<std::string, std::string>& values) = 0;
    virtual void LogAdRevenue(std::string_view networkName, MediationNetworkKind kind, double revenue,
                              std::string_view currency, const std::map<std::string, std::string>& extra) = 0;
};

} // namespace platform
