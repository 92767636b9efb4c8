#pragma once

#include "platform/adsnetwork/AdsNetworkService.h"
#include "platform/analytics/AnalyticsService.h"

#include "engine/core/Routine.h"

#include <string>
#include <vector>

namespace engine {
class MonoBehaviour;
}

namespace QuorvexSDK {

// Reports one paid impression of the ad network's own formats (the collapsible banner, the
// app-open advertisement) to analytics ("ad_impression") and attribution. While analytics is not
// ready a report waits, retrying after 2, 4, 8 ... seconds of game time, never more than
// MAX_RETRY_SECONDS apart; at most MAX_PENDING reports wait, later ones are dropped with a log line.
class AdNetworkImpression
{
public:
    static constexpr float FIRST_RETRY_SECONDS = 2.0f;
    static constexpr float MAX_RETRY_SECONDS = 64.0f;
    static constexpr int MAX_PENDING = 16;

    struct Texts
    {
        const char* impressionLog; // fixed text, braces and all
        const char* adFormat;
        const char* revenueLog; // "{0} {1} {2}": source name, value, currency
    };

    explicit AdNetworkImpression(Texts texts) : mTexts(texts) {}

    // False, with nothing reported, when the response information is missing.
    bool Report(engine::MonoBehaviour& owner, const std::string& adPlatform,
                const std::optional<platform::AdsNetworkResponseInfo>& info, long long valueMicros,
                const std::string& currency);
    int Pending() const { return mPending; }

private:
    engine::Routine SendWhenReady(std::vector<platform::AnalyticsParam> parameters, float delay);

    Texts mTexts;
    int mPending = 0;
};

} // namespace QuorvexSDK
