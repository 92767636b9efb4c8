#pragma once

#include "game/sdk/AdNetworkImpression.h"
#include "game/sdk/QV_Singleton.h"

#include "platform/adsnetwork/AdsNetworkService.h"

#include "engine/core/Routine.h"

#include <memory>
#include <string>

namespace QuorvexSDK {

// The ad network's own banner at the bottom of the screen, in place of the mediation banner when
// "show_collap_ad" reads true. Requests are ignored until mediation has chosen it (SetLoad); a
// collapsible request (isBig) then refuses every request for "time_reload_collap_ad" seconds of
// real time, paused game or not. Traced: "collapsible_banner" {request, big, accepted}.
class CollapsibleBanner final : public QV_Singleton<CollapsibleBanner>
{
public:
    void ReloadBanner(bool isBig);
    void SetLoad();
    bool CanShow() const { return canShow; }

    // Set in the scene (the app sets them for the desktop run).
    std::string ANDROID_AD_UNIT_ID;
    bool isAuto = true;
    bool IsDebug = false;
    std::string adPlatformName = "QuorvexAdsNetwork"; // "ad_platform" of the impressions

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void LoadAd(bool isBig);
    void CreateBannerView();
    void DestroyBannerView();
    void ListenToAdEvents();
    void LogAdImpression(long long valueMicros, const std::string& currency);
    engine::Routine CoolDown();

    std::string _adUnitId;
    bool canShow = false;
    std::shared_ptr<platform::BannerView> _bannerView;
    engine::Coroutine mCoolDown;
    AdNetworkImpression mImpressions{
        {"collapsible_banner: Impression Data Value {value.GetType()} {value}", "collapsible_banner",
         "collapsible_banner: Log adRevenue - adSourceName {0} - value {1} - currencyCode {2}"}};
};

} // namespace QuorvexSDK
