#include "game/sdk/SdkServices.h"

#include "platform/ads/MediationService.h"
#include "platform/analytics/AnalyticsService.h"
#include "platform/attribution/AttributionService.h"
#include "platform/consent/ConsentService.h"
#include "platform/remoteconfig/RemoteConfigService.h"
#include "platform/review/ReviewService.h"
#include "platform/store/StoreService.h"

#include "engine/services/MainThread.h"

namespace QuorvexSDK {

SdkServices& SdkServices::Current()
{
    // The main-thread queue is made first so that it outlives the services at exit: a fetch still
    // running when the program ends hands its answer to a queue that is still there.
    static SdkServices services = (engine::MainThread::Pending(), SdkServices{});
    return services;
}

void SdkServices::Set(SdkServices services)
{
    Current() = std::move(services);
}

} // namespace QuorvexSDK
