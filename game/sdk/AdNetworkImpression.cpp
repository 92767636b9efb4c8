/*
 * Reports the revenue of a shown advertisement to analytics and to attribution. Report builds one
 * parameter list; if analytics is not ready, SendWhenReady holds a copy and retries with growing
 * delays, while mPending limits how many such routines wait at once.
 */
#include "game/sdk/AdNetworkImpression.h"

#include "game/sdk/QV_Utils.h"
#include "game/sdk/SdkServices.h"
#include "game/sdk/ServicesManager.h"

#include "platform/attribution/AttributionService.h"

#include "engine/core/MonoBehaviour.h"

#include <algorithm>

using engine::LogLevel;

namespace QuorvexSDK {

bool AdNetworkImpression::Report(engine::MonoBehaviour& owner, const std::string& adPlatform,
                                 const std::optional<platform::AdsNetworkResponseInfo>& info, long long valueMicros,
                                 const std::string& currency)
{
    if (!info)
        return false;
    // Micros are millionths of a currency unit: 2500000 becomes 2.5.
    const double value = static_cast<double>(valueMicros) / 1000000.0;
    QV_Utils::Log(mTexts.impressionLog, LogLevel::Info);
    std::vector<platform::AnalyticsParam> parameters = {{"ad_platform", adPlatform},
                                                        {"ad_source", info->adSourceName},
                                                        {"ad_unit_name", info->adSourceId},
                                                        {"ad_format", mTexts.adFormat},
                                                        {"value", value},
                                                        {"currency", currency}};
    if (ServicesManager::IsReady) {
        QV_Utils::Log("Analytics is ready; logging ad_impression", LogLevel::Info);
        if (auto analytics = SdkServices::Current().analytics)
            analytics->LogEvent("ad_impression", parameters);
    } else if (mPending >= MAX_PENDING) {
        QV_Utils::Log(fmt::format("{} impressions already wait for analytics; this one is not sent", MAX_PENDING),
                      LogLevel::Warning);
    } else {
        ++mPending;
        // The routine takes the parameters by value, because Report's own list is gone by the time
        // the wait ends.
        owner.StartCoroutine(SendWhenReady(parameters, FIRST_RETRY_SECONDS));
    }
    // Attribution does not wait for analytics: it is told at once, even when the analytics event
    // was queued or dropped.
    if (auto attribution = SdkServices::Current().attribution)
        attribution->LogAdRevenue(info->adSourceName, platform::MediationNetworkKind::AdNetwork, value, currency,
                                  {{"ad_platform", adPlatform},
                                   {"ad_source", info->adSourceName},
                                   {"ad_unit_name", info->adSourceId},
                                   {"ad_format", mTexts.adFormat},
                                   {"value", fmt::format("{}", value)},
                                   {"currency", currency}});
    // The format text is known only at run time, hence fmt::runtime; its placeholders must suit a
    // source name, a number and a currency, in that order.
    QV_Utils::Log(fmt::format(fmt::runtime(mTexts.revenueLog), info->adSourceName, value, currency), LogLevel::Info);
    return true;
}

engine::Routine AdNetworkImpression::SendWhenReady(std::vector<platform::AnalyticsParam> parameters, float delay)
{
    while (true) {
        QV_Utils::Log(fmt::format("Analytics is not ready yet; ad_impression retried in {} s", delay), LogLevel::Info);
        co_await engine::WaitForSeconds{delay};
        if (ServicesManager::IsReady)
            break;
        // Doubles the wait up to the cap: a first wait of 2 s under a cap of 10 s would give 2, 4,
        // 8, 10, 10.
        delay = std::min(delay * 2.0f, MAX_RETRY_SECONDS);
    }
    // Frees the slot taken in Report, so this object must outlive the wait.
    --mPending;
    if (auto analytics = SdkServices::Current().analytics)
        analytics->LogEvent("ad_impression", parameters);
}

} // namespace QuorvexSDK
