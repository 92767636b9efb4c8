/*
 * Loads one app-open advertisement at a time, shows it, and lets the game go on afterwards. Init
 * starts the ad network, LoadAd makes the request, OnLoaded stores the result and either shows it
 * or calls Release, and OnAdEvent follows the show through to ReleaseAfterAd. Answers arrive
 * through callbacks, so each callback first checks that the manager still exists, and load answers
 * must also match mLoadGeneration. Switches read from QV_Data decide whether a loaded
 * advertisement may show.
 */
#include "game/sdk/AppOpenAdManager.h"

#include "game/sdk/LoadingScreenHooks.h"
#include "game/sdk/MediationManager.h"
#include "game/sdk/QV_Data.h"
#include "game/sdk/QV_Utils.h"
#include "game/sdk/SdkServices.h"
#include "game/sdk/ServicesManager.h"

#include "engine/core/ObjectApi.h"
#include "engine/services/Application.h"
#include "engine/services/Trace.h"

using engine::LogLevel;

namespace QuorvexSDK {

AppOpenAdManager::WallClock::time_point AppOpenAdManager::Now()
{
    return wallClock ? wallClock() : WallClock::now();
}

void AppOpenAdManager::Awake()
{
    engine::DontDestroyOnLoad(&gameObject());
    if (auto network = SdkServices::Current().adsNetwork)
        _testUnitId = std::string(network->TestAppOpenUnit());
}

void AppOpenAdManager::OnApplicationFocus(bool hasFocus)
{
    _isForeground = hasFocus;
}

void AppOpenAdManager::Init(bool isLoadAOA)
{
    // The desktop stands in for the development editor, which uses the Android unit.
    _isAndroid = engine::Application::platform != engine::RuntimePlatform::IPhonePlayer;
    QV_Utils::Log(" AOA: Initializing", LogLevel::Info);
    engine::Trace::Emit("app_open", {{"step", "init"}, {"load", isLoadAOA}});
    auto network = SdkServices::Current().adsNetwork;
    // With isLoadAOA false and "show_collap_ad" on, the network is still started, but no app-open
    // advertisement is requested.
    if (!isLoadAOA && !QV_Data::GetBoolData("show_collap_ad"))
        return;
    if (!network) {
        QV_Utils::Log(" AOA: no ad network in this build", LogLevel::Warning);
        Release();
        return;
    }
    network->Initialize([self = engine::Ref<AppOpenAdManager>(this), isLoadAOA] {
        if (!self)
            return;
        QV_Utils::Log(" AOA: ads SDK initialized", LogLevel::Info);
        if (isLoadAOA)
            self->LoadAd();
    });
}

// Drops the held advertisement before asking for the next, so IsAdAvailable stays false until
// OnLoaded stores a new one.
void AppOpenAdManager::LoadAd()
{
    if (_appOpenAd) {
        _appOpenAd->Destroy();
        _appOpenAd.reset();
    }
    auto network = SdkServices::Current().adsNetwork;
    if (!network) {
        Release();
        return;
    }
    QV_Utils::Log(" AOA: Loading the app open ad.", LogLevel::Info);
    std::string unit = _isAndroid ? AndroidUnitID : IOSUnitID;
    if (unit.empty())
        unit = _testUnitId;
    // If request 1 is still out when LoadAd runs again, the counter goes to 2 and the answer
    // carrying 1 no longer matches, even if it arrives last.
    const int generation = ++mLoadGeneration;
    network->LoadAppOpenAd(unit, [self = engine::Ref<AppOpenAdManager>(this), generation](auto ad, auto error) {
        // Only the latest request counts: an older one that answers late is dropped.
        if (self && generation == self->mLoadGeneration)
            self->OnLoaded(std::move(ad), std::move(error));
    });
}

void AppOpenAdManager::OnLoaded(std::shared_ptr<platform::AppOpenAd> ad, std::optional<std::string> error)
{
    if (!ad) {
        QV_Utils::Log("AOA: app open ad failed to load an ad with error : " + error.value_or("unknown"),
                      LogLevel::Error);
        engine::Trace::Emit("app_open", {{"step", "load"}, {"result", "failed"}});
        Release();
        return;
    }
    const auto info = ad->GetResponseInfo();
    QV_Utils::Log("!===> AOA: App open ad loaded with response : " + (info ? info->responseId : std::string("none")),
                  LogLevel::Warning);
    engine::Trace::Emit("app_open", {{"step", "load"}, {"result", "loaded"}});
    // An advertisement loaded at 10:00 is valid up to, but not including, 14:00, because
    // IsAdTimeValid uses a strict comparison.
    _expireTime = Now() + EXPIRY;
    _appOpenAd = std::move(ad);
    _appOpenAd->SetListener([self = engine::Ref<AppOpenAdManager>(this),
                             held = std::weak_ptr(_appOpenAd)](const platform::AdsNetworkEvent& event) {
        // Events of an advertisement already replaced are not this manager's any more.
        if (self && held.lock() == self->_appOpenAd)
            self->OnAdEvent(event);
    });
    // _isDisplayed is set by the first Opened event and not cleared, so a later load, such as the
    // one after a close, is kept for ShowAppOpenAd(true) instead of showing at once.
    if (_isForeground && !_isDisplayed && IsAdAvailable()) {
        ShowAppOpenAd(false);
        return;
    }
    Release();
}

bool AppOpenAdManager::IsAdAvailable() const
{
    return _appOpenAd && _appOpenAd->CanShowAd() && IsAdTimeValid();
}

bool AppOpenAdManager::IsAdTimeValid() const
{
    return Now() < _expireTime;
}

// "show_open_ads" off blocks just the start-up show, while "hien_qc" off blocks resume shows too.
// A blocked call keeps the loaded advertisement.
void AppOpenAdManager::ShowAppOpenAd(bool isResume)
{
    if (!QV_Data::GetBoolData("show_open_ads") && !isResume) {
        Release();
        return;
    }
    if (!QV_Data::GetBoolData("hien_qc")) {
        Release();
        return;
    }
    if (IsAdAvailable()) {
        QV_Utils::Log(" AOA: Showing app open ad.", LogLevel::Info);
        // Loading can end while the advertisement is still on its way. Showing it then would cut
        // into the running game, so it stays stored for a later resume.
        if (!isResume && !LoadingScreenHooks::IsLoading()) {
            QV_Utils::Log(" AOA: Loading done, cancel AOA", LogLevel::Info);
            engine::Trace::Emit("app_open", {{"step", "show"}, {"result", "loading_done"}});
            Release();
            return;
        }
        engine::Trace::Emit("app_open", {{"step", "show"}, {"result", "shown"}, {"resume", isResume}});
        _appOpenAd->Show();
        return;
    }
    // _expireTime is not reset when LoadAd drops an advertisement, so this can be reached while a
    // replacement is loading; no second request is made.
    if (IsAdTimeValid()) {
        QV_Utils::Log("!===> AOA: App open ad is not ready yet.", LogLevel::Warning);
        engine::Trace::Emit("app_open", {{"step", "show"}, {"result", "not_ready"}, {"resume", isResume}});
        return;
    }
    engine::Trace::Emit("app_open",
                        {{"step", "show"}, {"result", _appOpenAd ? "expired" : "none"}, {"resume", isResume}});
    LoadAd();
}

void AppOpenAdManager::OnAdEvent(const platform::AdsNetworkEvent& event)
{
    using Kind = platform::AdsNetworkEventKind;
    switch (event.kind) {
    case Kind::Paid:
        if (!mImpressions.Report(*this, adPlatformName, _appOpenAd->GetResponseInfo(), event.valueMicros,
                                 event.currency))
            QV_Utils::Log("log ad impression app open ad error: no response information", LogLevel::Error);
        QV_Utils::Log(fmt::format("!===> AOA: App open ad paid {0} {1}.", event.valueMicros, event.currency),
                      LogLevel::Warning);
        break;
    case Kind::Impression:
        QV_Utils::Log(" AOA: App open ad recorded an impression.", LogLevel::Info);
        break;
    case Kind::Clicked:
        QV_Utils::Log(" AOA: App open ad was clicked.", LogLevel::Info);
        break;
    case Kind::Opened:
        QV_Utils::Log(" AOA: App open ad full screen content opened.", LogLevel::Info);
        engine::Trace::Emit("app_open", {{"step", "opened"}});
        mOnScreen = true;
        _isDisplayed = true;
        MediationManager::IsSkipResumeAds = true;
        if (LoadingScreenHooks::stopLoading)
            LoadingScreenHooks::stopLoading();
        break;
    case Kind::Closed:
        // A repeated close would otherwise call loadSceneImmediately again and could discard the
        // replacement that the first close requested.
        if (!mOnScreen) {
            QV_Utils::Log(" AOA: a second close of the same app open ad; ignored", LogLevel::Warning);
            break;
        }
        mOnScreen = false;
        QV_Utils::Log(" AOA: App open ad full screen content closed.", LogLevel::Info);
        engine::Trace::Emit("app_open", {{"step", "closed"}});
        MediationManager::IsSkipResumeAds = true;
        if (QV_Data::GetBoolData("show_open_ads_resume"))
            LoadAd();
        ReleaseAfterAd();
        break;
    case Kind::FailedToOpen:
        QV_Utils::Log("!===> AOA: App open ad failed to open full screen content with error : " + event.error,
                      LogLevel::Warning);
        engine::Trace::Emit("app_open", {{"step", "opened"}, {"result", "failed"}});
        // Reloads whatever "show_open_ads_resume" says, unlike the Closed case.
        LoadAd();
        ReleaseAfterAd();
        break;
    case Kind::Loaded:
    case Kind::LoadFailed:
        break;
    }
}

// Does nothing once loading is over, so the paths that end without a show can call it for start-up
// and resume alike.
void AppOpenAdManager::Release()
{
    if (!LoadingScreenHooks::IsLoading())
        return;
    if (LoadingScreenHooks::stopLoading)
        LoadingScreenHooks::stopLoading();
    if (ServicesManager::loadSceneImmediately)
        ServicesManager::loadSceneImmediately();
}

// Does not ask IsLoading, unlike Release: the Opened event has already called stopLoading, so that
// answer may have changed by now.
void AppOpenAdManager::ReleaseAfterAd()
{
    if (LoadingScreenHooks::stopLoading)
        LoadingScreenHooks::stopLoading();
    if (ServicesManager::loadSceneImmediately)
        ServicesManager::loadSceneImmediately();
}

} // namespace QuorvexSDK
