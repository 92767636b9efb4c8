#pragma once

#include <memory>

namespace platform {
class RemoteConfigService;
class AnalyticsService;
class AttributionService;
class MediationService;
class ConsentService;
class ReviewService;
class StoreService;
class AdsNetworkService;
} // namespace platform

namespace QuorvexSDK {

// The outside services the layer talks to, chosen by the app at start-up (tests set their own).
// A service left empty is absent: the layer logs and carries on without it.
struct SdkServices
{
    std::shared_ptr<platform::RemoteConfigService> remoteConfig;
    std::shared_ptr<platform::AnalyticsService> analytics;
    std::shared_ptr<platform::AttributionService> attribution;
    std::shared_ptr<platform::MediationService> mediation;
    std::shared_ptr<platform::ConsentService> consent;
    std::shared_ptr<platform::ReviewService> review;
    std::shared_ptr<platform::StoreService> store;
    std::shared_ptr<platform::AdsNetworkService> adsNetwork;

    static SdkServices& Current();
    static void Set(SdkServices services);
};

} // namespace QuorvexSDK
