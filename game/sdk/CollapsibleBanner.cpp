/*
 * Requests and listens to a banner view that can ask for a collapsible format. ReloadBanner is the
 * public way in and passes requests on while canShow is true; LoadAd then creates the view on
 * first use and reuses it afterwards. CoolDown closes and reopens that same flag, which SetLoad
 * also opens. Events come back through the listener, where paid ones go on to the impression
 * report.
 */
#include "game/sdk/CollapsibleBanner.h"

#include "game/sdk/QV_Data.h"
#include "game/sdk/QV_Utils.h"
#include "game/sdk/SdkServices.h"

#include "engine/core/ObjectApi.h"
#include "engine/services/Trace.h"

#include <random>

using engine::LogLevel;

namespace QuorvexSDK {

namespace {

// A random (version 4) globally unique identifier in its standard text form.
std::string NewGuid()
{
    static std::mt19937_64 source{std::random_device{}()};
    // The masks fix the version and variant bits: the third group starts with 4, and the fourth
    // with 8, 9, a or b. The other bits stay random.
    const uint64_t high = (source() & 0xFFFFFFFFFFFF0FFFull) | 0x0000000000004000ull;
    const uint64_t low = (source() & 0x3FFFFFFFFFFFFFFFull) | 0x8000000000000000ull;
    // The upper 32 bits of high give 8 digits and its two lower 16-bit parts give 4 each; low
    // gives 4 digits from its top 16 bits and 12 from the remaining 48.
    return fmt::format("{:08x}-{:04x}-{:04x}-{:04x}-{:012x}", high >> 32, (high >> 16) & 0xFFFF, high & 0xFFFF,
                       low >> 48, low & 0xFFFFFFFFFFFFull);
}

} // namespace

void CollapsibleBanner::Awake()
{
    engine::DontDestroyOnLoad(&gameObject());
}

void CollapsibleBanner::OnDestroy()
{
    // The view goes before the base class clean-up, so the network does not keep a banner whose
    // owner is gone.
    DestroyBannerView();
    QV_Singleton<CollapsibleBanner>::OnDestroy();
}

void CollapsibleBanner::SetLoad()
{
    canShow = true;
    QV_Utils::Log("Banner view set load", LogLevel::Info);
}

void CollapsibleBanner::ReloadBanner(bool isBig)
{
    QV_Utils::Log(fmt::format("Banner view reload:{}    {}", QV_Utils::BoolText(canShow), QV_Utils::BoolText(isBig)),
                  LogLevel::Info);
    engine::Trace::Emit("collapsible_banner", {{"request", "reload"}, {"big", isBig}, {"accepted", canShow}});
    if (canShow)
        LoadAd(isBig);
}

void CollapsibleBanner::LoadAd(bool isBig)
{
    if (!_bannerView)
        CreateBannerView();
    // Without a network there is still no view. Returning here starts no cool-down, so canShow
    // stays as it was.
    if (!_bannerView)
        return;
    std::map<std::string, std::string> extras;
    // An old cool-down must not reopen the gate for a new one. With a 30-second setting, a big
    // request at 0 s, SetLoad at 10 s and another big request at 10 s, the first routine would
    // allow requests at 30 s instead of 40 s.
    if (mCoolDown)
        StopCoroutine(mCoolDown);
    mCoolDown = {};
    if (isBig) {
        extras["collapsible"] = "bottom";
        mCoolDown = StartCoroutine(CoolDown());
    }
    // A new identifier is made for each request, so two requests do not share one.
    if (!isAuto)
        extras["collapsible_request_id"] = NewGuid();
    QV_Utils::Log("Loading banner ad.", LogLevel::Info);
    _bannerView->LoadAd(extras);
}

engine::Routine CollapsibleBanner::CoolDown()
{
    canShow = false;
    // The setting is read when the wait begins, so a changed value takes effect from the next
    // collapsible request.
    co_await engine::WaitForSecondsRealtime{static_cast<float>(QV_Data::GetIntData("time_reload_collap_ad"))};
    canShow = true;
}

void CollapsibleBanner::CreateBannerView()
{
    QV_Utils::Log("Creating banner view", LogLevel::Info);
    DestroyBannerView();
    auto network = SdkServices::Current().adsNetwork;
    if (!network) {
        QV_Utils::Log("No ad network in this build; no collapsible banner", LogLevel::Warning);
        return;
    }
    _adUnitId = IsDebug ? std::string(network->TestBannerUnit()) : ANDROID_AD_UNIT_ID;
    _bannerView = network->CreateBannerView(_adUnitId);
    // The listener is attached before LoadAd makes the first request, so the answer to that
    // request finds it in place.
    ListenToAdEvents();
}

void CollapsibleBanner::ListenToAdEvents()
{
    using Kind = platform::AdsNetworkEventKind;
    // The view is captured weakly, so its own listener does not keep it alive after
    // DestroyBannerView lets go of it.
    _bannerView->SetListener([self = engine::Ref<CollapsibleBanner>(this),
                              view = std::weak_ptr(_bannerView)](const platform::AdsNetworkEvent& event) {
        if (!self || view.lock() != self->_bannerView)
            return;
        switch (event.kind) {
        case Kind::Loaded: {
            const auto info = self->_bannerView->GetResponseInfo();
            QV_Utils::Log("Banner view loaded an ad with response : " + (info ? info->responseId : std::string("none")),
                          LogLevel::Info);
            break;
        }
        case Kind::LoadFailed:
            QV_Utils::Log("Banner view failed to load an ad with error : " + event.error, LogLevel::Error);
            break;
        case Kind::Paid:
            self->LogAdImpression(event.valueMicros, event.currency);
            QV_Utils::Log(fmt::format("Banner view paid {0} {1}.", event.valueMicros, event.currency), LogLevel::Info);
            break;
        case Kind::Impression:
            QV_Utils::Log("Banner view recorded an impression.", LogLevel::Info);
            break;
        case Kind::Clicked:
            QV_Utils::Log("Banner view was clicked.", LogLevel::Info);
            break;
        case Kind::Opened:
            QV_Utils::Log("________Collap Banner: Banner view full screen content opened.", LogLevel::Info);
            break;
        case Kind::Closed:
            QV_Utils::Log("________Collap Banner: Banner view full screen content closed.", LogLevel::Info);
            break;
        case Kind::FailedToOpen:
            break;
        }
    });
}

void CollapsibleBanner::LogAdImpression(long long valueMicros, const std::string& currency)
{
    if (!mImpressions.Report(*this, adPlatformName, _bannerView->GetResponseInfo(), valueMicros, currency))
        QV_Utils::Log("log ad impression collapsible_banner error", LogLevel::Error);
}

void CollapsibleBanner::DestroyBannerView()
{
    if (!_bannerView)
        return;
    QV_Utils::Log("Destroying banner view.", LogLevel::Info);
    _bannerView->Destroy();
    _bannerView.reset();
}

} // namespace QuorvexSDK
