#include "game/sdk/SdkServices.h"

#include "platform/ads/MediationService.h"
#include "platform/analytics/AnalyticsService.h"
#include "platform/attribution/AttributionService.h"
#include "platform/consent/ConsentService.h"
#include "platform/remoteconfig/RemoteConfigService.h"
#include "platform/review/ReviewService.h"
#include "platform/store/StoreService.h"

namespace QuorvexSDK {

SdkServices& SdkServices::Current()
{
    static SdkServices services;
    return services;
}

void SdkServices::Set(SdkServices services)
{
    Current() = std::move(services);
}

} // namespace QuorvexSDK
