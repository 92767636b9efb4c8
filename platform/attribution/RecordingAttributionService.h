/*
 * Keeps attribution calls in memory, in call order, for a test to read from the public vectors.
 * Event values, the network kind and the currency are not kept.
 */
#pragma once

#include "platform/attribution/AttributionService.h"

#include <vector>

namespace platform {

// Attribution that writes down what it was sent; for tests.
class RecordingAttributionService final : public AttributionService
{
public:
    struct Revenue
    {
        std::string network;
        double revenue;
        std::map<std::string, std::string> extra;
    };

    void SendEvent(std::string_view name, const std::map<std::string, std::string>&) override
    {
        events.emplace_back(name);
    }
    void LogAdRevenue(std::string_view networkName, MediationNetworkKind, double revenue, std::string_view,
                      const std::map<std::string, std::string>& extra) override
    {
        // The name is copied because the view may not outlive the call.
        revenues.push_back({std::string(networkName), revenue, extra});
    }

    std::vector<std::string> events;
    std::vector<Revenue> revenues;
};

} // namespace platform
