#pragma once

#include "game/core/Singleton.h"
#include "game/sdk/AdNetworkImpression.h"

#include "platform/adsnetwork/AdsNetworkService.h"

#include <chrono>
#include <functional>
#include <memory>
#include <string>

namespace QuorvexSDK {

// The app-open advertisement: shown over the loading screen at start-up and, as the resume
// advertisement, on a return to the foreground. A loaded advertisement may be shown for
// EXPIRY_HOURS on the wall clock; it shows on its own at most once per launch. Whatever becomes of
// it (shown and closed, failed to load or to open, not wanted) releases the loading screen, if one
// is loading. Survives scene loads. Traced: "app_open" {step, ...}.
class AppOpenAdManager final : public Singleton<AppOpenAdManager>
{
public:
    using WallClock = std::chrono::system_clock;
    static constexpr auto EXPIRY = std::chrono::hours(4);

    // The wall clock the expiry runs on; tests set their own. Empty: the system clock.
    static inline std::function<WallClock::time_point()> wallClock;
    static WallClock::time_point Now();

    void Init(bool isLoadAOA);
    void ShowAppOpenAd(bool isResume);
    bool IsAdAvailable() const;
    bool IsAdTimeValid() const;
    bool IsDisplayed() const { return _isDisplayed; }
    int PendingImpressions() const { return mImpressions.Pending(); }

    // Set in the scene (the app sets them for the desktop run).
    std::string AndroidUnitID;
    std::string IOSUnitID;
    std::string adPlatformName = "QuorvexAdsNetwork"; // "ad_platform" of the impressions

protected:
    void Awake() override;
    void OnApplicationFocus(bool hasFocus) override;

private:
    void LoadAd();
    void OnLoaded(std::shared_ptr<platform::AppOpenAd> ad, std::optional<std::string> error);
    void OnAdEvent(const platform::AdsNetworkEvent& event);
    void Release();
    void ReleaseAfterAd();

    std::string _testUnitId;
    WallClock::time_point _expireTime{};
    std::shared_ptr<platform::AppOpenAd> _appOpenAd;
    bool _isAndroid = false;
    bool _isDisplayed = false;
    bool _isForeground = true;
    bool mOnScreen = false; // opened and not yet closed: a second "closed" is ignored
    int mLoadGeneration = 0;
    AdNetworkImpression mImpressions{{" AOA: Impression Data Value {value.GetType()} {value}", "Open Ads",
                                      " AOA: Log adRevenue - adSourceName {0} - value {1} - currencyCode {2}"}};
};

} // namespace QuorvexSDK
