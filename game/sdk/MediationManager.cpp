/*
 * Connects the game to the mediation service and its four advertisement formats. Init subscribes
 * to the services' ready signal, passes on consent and starts the mediation, whose ready callback
 * sets up the formats. From then on events enter through OnAdEvent: paid revenue is reported to
 * analytics and attribution, the rest goes to the component of its format. Separately, a regained
 * focus starts a delayed check that may show a resume advertisement, steered by the shared flags
 * IsShowingAds and IsSkipResumeAds.
 */
#include "game/sdk/MediationManager.h"

#include "game/sdk/Banner.h"
#include "game/sdk/Interstitials.h"
#include "game/sdk/Mrec.h"
#include "game/sdk/QV_Data.h"
#include "game/sdk/QV_Utils.h"
#include "game/sdk/Rewarded.h"
#include "game/sdk/ScreenManagerHooks.h"
#include "game/sdk/SdkServices.h"
#include "game/sdk/ServicesManager.h"

#include "platform/attribution/AttributionService.h"
#include "platform/consent/ConsentService.h"

#include "engine/prefs/PlayerPrefs.h"
#include "engine/scenes/SceneManager.h"
#include "engine/services/Application.h"
#include "engine/services/Trace.h"

#include <cmath>

using engine::LogLevel;
using platform::AdEventKind;
using platform::AdFormat;

namespace QuorvexSDK {

namespace {

constexpr const char* KEY_START_GAME = "start_game";
constexpr const char* SCENE_LOADING = "Loading";

// Keeps a component already on the object, with whatever settings it carries, and adds one only
// when it is missing.
template <typename T> engine::Ref<T> FindOrAdd(engine::GameObject& object)
{
    T* found = object.GetComponent<T>();
    return found ? found : &object.AddComponent<T>();
}

bool IsIos()
{
    return engine::Application::platform == engine::RuntimePlatform::IPhonePlayer;
}

} // namespace

// Subscribers and hooks are dropped along with the flags, so no callback from an earlier runtime
// is called in the next. With IsInit false again, Init can run once more.
void MediationManager::ResetStatics()
{
    onAdsStateChange.Clear();
    IsShowingAds = false;
    IsInitialize = false;
    IsSkipResumeAds = false;
    IsInit = false;
    showAppOpenAd = nullptr;
    useCollapsibleBanner = nullptr;
    Reset();
}

void MediationManager::ToggleIsShowingAds(bool isShowing)
{
    // Listeners hear changes only: a second true in a row raises nothing. The flag is set before
    // the notification, so a listener that reads it sees the new value.
    if (isShowing == IsShowingAds)
        return;
    IsShowingAds = isShowing;
    onAdsStateChange.Raise(isShowing);
}

Interstitials* MediationManager::Inter() const
{
    return _interAd.Get();
}
Rewarded* MediationManager::Reward() const
{
    return _rewardAd.Get();
}
Banner* MediationManager::BannerAd() const
{
    return _bannerAd.Get();
}
Mrec* MediationManager::MrecAd() const
{
    return _mrecAd.Get();
}

const std::string& MediationManager::INTERSTITIAL_ID() const
{
    return IsIos() ? INTERSTITIAL_IOS_ID : INTERSTITIAL_ANDROID_ID;
}
const std::string& MediationManager::REWARDED_ID() const
{
    return IsIos() ? REWARDED_IOS_ID : REWARDED_ANDROID_ID;
}
const std::string& MediationManager::BANNER_ID() const
{
    return IsIos() ? BANNER_IOS_ID : BANNER_ANDROID_ID;
}
const std::string& MediationManager::MREC_ID() const
{
    return IsIos() ? MREC_IOS_ID : MREC_ANDROID_ID;
}

void MediationManager::Awake()
{
    // Filled here because later methods use these four references without testing them; a call
    // that arrives before Awake would find them empty.
    _interAd = FindOrAdd<Interstitials>(gameObject());
    _rewardAd = FindOrAdd<Rewarded>(gameObject());
    _bannerAd = FindOrAdd<Banner>(gameObject());
    _mrecAd = FindOrAdd<Mrec>(gameObject());
    engine::DontDestroyOnLoad(&gameObject());
}

void MediationManager::OnDestroy()
{
    // Ends the subscription made in Init, so the static notification does not keep an entry for a
    // destroyed manager.
    ServicesManager::onServicesInitSuccess.Remove(mServicesSubscription);
    QV_Singleton::OnDestroy();
}

// ---- requests from the game ----------------------------------------------------------------------

void MediationManager::ShowInterstitials(bool isResume, std::function<void(bool)> callBack,
                                         const std::string& placement)
{
    // Until "start_game" is stored as non-zero, or while "hien_qc" is off, the request is refused
    // rather than dropped, so the caller still gets its false and can go on.
    if (engine::PlayerPrefs::GetInt(KEY_START_GAME, 0) != 0 && QV_Data::GetBoolData("hien_qc"))
        _interAd->ShowInterstitial(isResume, std::move(callBack), placement);
    else
        _interAd->Refuse(std::move(callBack), placement, isResume);
}

void MediationManager::ShowRewarded(std::function<void(bool)> callBack, const std::string& placement)
{
    _rewardAd->ShowRewarded(std::move(callBack), placement);
}

void MediationManager::ShowBanner(bool isEnable)
{
    _bannerAd->ShowBanner(isEnable);
}

void MediationManager::ShowMrec(bool isEnable)
{
    _mrecAd->ShowMrec(isEnable, true);
}

void MediationManager::HideMrec()
{
    _mrecAd->ShowMrec(false, false);
}

void MediationManager::ResumeMrec()
{
    // Repeats the wish held in cacheShow, so a rectangle that was not wanted before HideMrec does
    // not appear on resuming.
    _mrecAd->ShowMrec(_mrecAd->cacheShow, false);
}

// ---- start ---------------------------------------------------------------------------------------

void MediationManager::Init()
{
    // The flag is class-wide, so a second call is turned away even when it comes from another
    // instance.
    if (IsInit) {
        QV_Utils::Log("Mediation was started already", LogLevel::Warning);
        return;
    }
    // The first return to the foreground after the start is not answered with an advertisement;
    // the check that skips it clears the flag.
    IsSkipResumeAds = true;
    IsInit = true;
    mServicesSubscription = ServicesManager::onServicesInitSuccess.Add([self = engine::Ref<MediationManager>(this)] {
        if (self)
            self->OnServicesInitSuccess();
    });
    InitializeMediation();
    if (ServicesManager* services = ServicesManager::Instance(); services && !services->isCheckAOA)
        services->CheckAOARemoteConfig(0);
}

void MediationManager::InitializeMediation()
{
    auto mediation = SdkServices::Current().mediation;
    if (!mediation) {
        QV_Utils::Log("No mediation service; no advertisements this launch", LogLevel::Warning);
        return;
    }
    // The consent step's own answer; without one the user has not consented.
    auto consent = SdkServices::Current().consent;
    const bool hasUserConsent = consent && consent->HasUserConsent();
    // The listener and both privacy settings are in place before Initialize, so the service starts
    // with the user's choice known and no early event is missed.
    mediation->SetListener([self = engine::Ref<MediationManager>(this)](const platform::AdEvent& event) {
        if (self)
            self->OnAdEvent(event);
    });
    mediation->SetHasUserConsent(hasUserConsent);
    // The exact opposite of consent: with no consent service, consent is false and do-not-sell is
    // true.
    mediation->SetDoNotSell(!hasUserConsent);
    QV_Utils::Log("InitializeMediation", LogLevel::Info);
    engine::Trace::Emit("mediation_init", {{"consent", hasUserConsent}});
    mediation->Initialize(SDK_KEY, "USER_ID", [self = engine::Ref<MediationManager>(this)] {
        if (self)
            self->OnSdkInitialized();
    });
}

void MediationManager::OnSdkInitialized()
{
    engine::Trace::Emit("mediation_ready");
    // Rewarded advertisements are set up even when the general switch is off, since the player
    // asks for them. Only interstitials and the rectangle depend on MediationEnableAd, and
    // IsInitialize stays false without it.
    _rewardAd->Setup(REWARDED_ID());
    if (QV_Data::MediationEnableAd()) {
        _interAd->Setup(INTERSTITIAL_ID());
        _mrecAd->Setup(MREC_ID(), _mrectPosition);
        IsInitialize = true;
    }
    // Exactly one kind of banner is started. If the collapsible one is switched on but its hook is
    // empty, the mediation banner takes its place.
    if (QV_Data::GetBoolData("show_collap_ad") && useCollapsibleBanner)
        useCollapsibleBanner();
    else
        _bannerAd->Setup(BANNER_ID(), _isAdaptiveBanner, _bannerPosition);
    if (_isDebug)
        if (auto mediation = SdkServices::Current().mediation)
            mediation->ShowDebugger();
}

// ---- events --------------------------------------------------------------------------------------

void MediationManager::OnAdEvent(const platform::AdEvent& event)
{
    engine::Trace::Emit("ad_event", {{"format", platform::AdFormatName(event.format)},
                                     {"event", platform::AdEventName(event.kind)},
                                     {"show", event.info.showId}});
    // Revenue is handled here for all formats alike and does not reach the format components,
    // whose show states it does not affect.
    if (event.kind == AdEventKind::RevenuePaid)
        return OnAdRevenuePaidEvent(event);
    switch (event.format) {
    case AdFormat::Interstitial:
        _interAd->OnAdEvent(event);
        break;
    case AdFormat::Rewarded:
        _rewardAd->OnAdEvent(event);
        break;
    case AdFormat::Banner:
        _bannerAd->OnAdEvent(event);
        break;
    case AdFormat::Mrec:
        _mrecAd->OnAdEvent(event);
        break;
    }
}

void MediationManager::OnAdRevenuePaidEvent(const platform::AdEvent& event)
{
    const double revenue = event.info.revenue;
    // Both ends are included: 0 and 100 are reported, while -0.01, 100.5, NaN and infinity are
    // only traced and logged.
    const bool valid = std::isfinite(revenue) && revenue >= 0.0 && revenue <= MAX_REVENUE;
    nlohmann::json fields = {{"format", platform::AdFormatName(event.format)}, {"valid", valid}};
    // JSON has no NaN or infinity, so such an amount is traced as null.
    fields["revenue"] = std::isfinite(revenue) ? nlohmann::json(revenue) : nlohmann::json(nullptr);
    engine::Trace::Emit("ad_revenue", std::move(fields));
    if (!valid) {
        QV_Utils::Log(fmt::format("Revenue {} of a {} impression is not a usable amount; not reported", revenue,
                                  platform::AdFormatName(event.format)),
                      LogLevel::Warning);
        return;
    }
    LogAdImpression({{"ad_platform", adPlatformName},
                     {"ad_source", event.info.networkName},
                     {"ad_unit_name", event.info.adUnitId},
                     {"ad_format", event.info.adFormat},
                     {"value", revenue},
                     {"currency", std::string("USD")}});
    const std::map<std::string, std::string> extra = {
        {"ad_unit", event.info.adUnitId}, {"ad_type", event.info.adFormat}, {"placement", event.info.placement}};
    if (auto attribution = SdkServices::Current().attribution)
        attribution->LogAdRevenue(event.info.networkName, platform::MediationNetworkKind::Mediation, revenue, "USD",
                                  extra);
    // The ad unit id stays out of the log.
    QV_Utils::Log(fmt::format("==> Log ads revenue: NetworkName: {} - NetworkType: Mediation - Revenue: {} - "
                              "Currency: USD - Dictionary: {{ad_type: {}, placement: {}}}",
                              event.info.networkName, revenue, event.info.adFormat, event.info.placement),
                  LogLevel::Info);
}

void MediationManager::LogAdImpression(std::vector<platform::AnalyticsParam> parameters)
{
    // IsReady decides between sending and waiting. Once it is set nothing is buffered any more,
    // even if no analytics service is found.
    if (ServicesManager::IsReady) {
        if (auto analytics = SdkServices::Current().analytics)
            analytics->LogEvent("ad_impression", parameters);
        return;
    }
    // When full, the buffer keeps the oldest 1000 and drops newcomers. The counter makes the
    // 1001st impression log the warning and later ones pass silently.
    if (_listTempImpressionData.size() >= MAX_BUFFERED_IMPRESSIONS) {
        if (mDroppedImpressions++ == 0)
            QV_Utils::Log(fmt::format("Analytics is not ready and {} impressions wait; dropping later ones",
                                      MAX_BUFFERED_IMPRESSIONS),
                          LogLevel::Warning);
        return;
    }
    _listTempImpressionData.push_back(std::move(parameters));
}

void MediationManager::OnServicesInitSuccess()
{
    // The list is moved out first because LogAdImpression appends to the member if IsReady is
    // still false; looping over the member itself would then invalidate the loop. The clear gives
    // the moved-from vector a known empty state.
    auto buffered = std::move(_listTempImpressionData);
    _listTempImpressionData.clear();
    for (auto& parameters : buffered)
        LogAdImpression(std::move(parameters));
}

// ---- return to the foreground ---------------------------------------------------------------------

void MediationManager::OnApplicationFocus(bool hasFocus)
{
    if (!hasFocus)
        return;
    if (IsShowingAds) {
        // The focus came back while our own advertisement is still up (its "hidden" comes next):
        // this was the return it was guarding against, so the next one counts again.
        IsSkipResumeAds = false;
        return;
    }
    // Several focus changes within the delay share one check, so one return cannot lead to two
    // advertisements.
    if (!mResumeCheckRunning)
        StartCoroutine(CheckResumeAds());
}

engine::Routine MediationManager::CheckResumeAds()
{
    const std::string scene = engine::SceneManager::GetActiveScene().name;
    QV_Utils::Log(fmt::format("start check resume:{}    {}", scene, QV_Utils::BoolText(IsSkipResumeAds)));
    // A return during the loading scene shows nothing and uses up the skip, so the next return
    // counts.
    if (scene == SCENE_LOADING) {
        IsSkipResumeAds = false;
        co_return;
    }
    mResumeCheckRunning = true;
    // The wait leaves time for code that sets IsSkipResumeAds around the return; the flag is
    // therefore read again afterwards, and that later value decides.
    co_await engine::WaitForSeconds{RESUME_CHECK_DELAY};
    mResumeCheckRunning = false;
    QV_Utils::Log(fmt::format("check resume:{}", QV_Utils::BoolText(IsSkipResumeAds)));
    // With the skip flag set and "resume_ads" on, the trace says skipped true and shown false, and
    // the next return may show one. A traced "shown" means the attempt was made; the steps below
    // can still end without an advertisement.
    const bool show = !IsSkipResumeAds && QV_Data::GetBoolData("resume_ads");
    engine::Trace::Emit("resume_check", {{"skipped", IsSkipResumeAds}, {"shown", show}});
    // Cleared before showing: the resume advertisement sets it again for its own return.
    IsSkipResumeAds = false;
    if (show) {
        // Chooses the kind of advertisement. With "show_open_ads_resume" off it is an
        // interstitial, through the loading-screen hook if filled, otherwise directly with
        // isResume true, which exempts it from pacing. With it on, it is an app-open
        // advertisement, and only once "start_game" is set.
        if (!QV_Data::GetBoolData("show_open_ads_resume")) {
            if (ScreenManagerHooks::showLoadingInter)
                ScreenManagerHooks::showLoadingInter(true, nullptr);
            else
                ShowInterstitials(true, nullptr, "resume");
        } else if (engine::PlayerPrefs::GetInt(KEY_START_GAME, 0) != 0) {
            if (showAppOpenAd)
                showAppOpenAd(true);
            else
                QV_Utils::Log("No app-open advertisement in this build", LogLevel::Info);
        }
    }
}

} // namespace QuorvexSDK
