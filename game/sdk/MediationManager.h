#pragma once

#include "game/sdk/QV_Notification.h"
#include "game/sdk/QV_Singleton.h"

#include "platform/ads/MediationService.h"
#include "platform/analytics/AnalyticsService.h"

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

#include <functional>
#include <string>
#include <vector>

namespace QuorvexSDK {

class Banner;
class Interstitials;
class Mrec;
class Rewarded;

// The one door to mediated advertisements: interstitials, rewarded, the banner and the medium
// rectangle, on the same object, which survives scene loads. Started once, after consent (Init),
// with the consent step's real result. Reports every paid impression to analytics
// ("ad_impression", buffered until analytics is ready) and attribution; a revenue that is not a
// finite amount from 0 to MAX_REVENUE USD is logged and not reported ("ad_revenue" {format,
// revenue, valid}). On a return to the foreground that the game did not cause itself it shows a
// resume advertisement ("resume_check" {skipped, shown}).
class MediationManager final : public QV_Singleton<MediationManager>
{
public:
    static constexpr double MAX_REVENUE = 100.0; // USD for one impression
    static constexpr size_t MAX_BUFFERED_IMPRESSIONS = 1000;
    static constexpr float RESUME_CHECK_DELAY = 0.5f; // game time

    static inline QV_Notification<bool> onAdsStateChange;
    static inline bool IsShowingAds = false;
    static inline bool IsInitialize = false;
    static inline bool IsSkipResumeAds = false;
    static inline bool IsInit = false;
    // The app-open advertisement manager fills these: show an app-open advertisement, and take
    // the banner's place with the collapsible banner. Empty: logged (and the mediation banner used).
    static inline std::function<void(bool isResume)> showAppOpenAd;
    static inline std::function<void()> useCollapsibleBanner;

    static void ToggleIsShowingAds(bool isShowing);
    // Clears the class-wide state (tests, a fresh runtime).
    static void ResetStatics();

    void ShowInterstitials(bool isResume, std::function<void(bool)> callBack,
                           const std::string& placement = "interstitial");
    void ShowRewarded(std::function<void(bool)> callBack, const std::string& placement = "rewarded");
    void ShowBanner(bool isEnable);
    void ShowMrec(bool isEnable);
    void HideMrec();
    void ResumeMrec();
    void Init();

    Interstitials* Inter() const;
    Rewarded* Reward() const;
    Banner* BannerAd() const;
    Mrec* MrecAd() const;
    size_t BufferedImpressions() const { return _listTempImpressionData.size(); }

    const std::string& INTERSTITIAL_ID() const;
    const std::string& REWARDED_ID() const;
    const std::string& BANNER_ID() const;
    const std::string& MREC_ID() const;

    // Set in the scene (the app sets them for the desktop run). Never logged.
    std::string SDK_KEY;
    bool _isDebug = false;
    std::string INTERSTITIAL_ANDROID_ID, INTERSTITIAL_IOS_ID;
    std::string REWARDED_ANDROID_ID, REWARDED_IOS_ID;
    std::string BANNER_ANDROID_ID, BANNER_IOS_ID;
    std::string MREC_ANDROID_ID, MREC_IOS_ID;
    bool _isAdaptiveBanner = true;
    platform::AdViewPosition _bannerPosition = platform::AdViewPosition::BottomCenter;
    platform::AdViewPosition _mrectPosition = platform::AdViewPosition::Centered;
    std::string adPlatformName = "QuorvexMediation"; // "ad_platform" of the impressions

protected:
    void Awake() override;
    void OnDestroy() override;
    void OnApplicationFocus(bool hasFocus) override;

private:
    void InitializeMediation();
    void OnSdkInitialized();
    void OnAdEvent(const platform::AdEvent& event);
    void OnAdRevenuePaidEvent(const platform::AdEvent& event);
    void LogAdImpression(std::vector<platform::AnalyticsParam> parameters);
    void OnServicesInitSuccess();
    engine::Routine CheckResumeAds();

    engine::Ref<Interstitials> _interAd;
    engine::Ref<Rewarded> _rewardAd;
    engine::Ref<Banner> _bannerAd;
    engine::Ref<Mrec> _mrecAd;
    std::vector<std::vector<platform::AnalyticsParam>> _listTempImpressionData;
    size_t mDroppedImpressions = 0;
    int mServicesSubscription = 0;
    bool mResumeCheckRunning = false;
};

} // namespace QuorvexSDK
