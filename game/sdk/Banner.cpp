/*
 * Drives the mediation service's banner view. Setup creates the view and hides it, and ShowBanner
 * is the one place that changes its visibility, combining the caller's wish with the "hien_qc"
 * switch. OnAdEvent calls ShowBanner again after each load, so the switch is read afresh then.
 */
#include "game/sdk/Banner.h"

#include "game/sdk/MediationManager.h"
#include "game/sdk/QV_Data.h"
#include "game/sdk/QV_Utils.h"
#include "game/sdk/ScreenManagerHooks.h"
#include "game/sdk/SdkServices.h"

#include "engine/services/Trace.h"

namespace QuorvexSDK {

void Banner::Setup(const std::string& adUnitId, bool, platform::AdViewPosition position)
{
    _bannerAdUnitId = adUnitId;
    auto mediation = SdkServices::Current().mediation;
    if (_bannerAdUnitId.empty() || !mediation) {
        QV_Utils::Log("BannerAds key empty, Aborting", engine::LogLevel::Warning);
        _isInit = false;
        return;
    }
    mediation->CreateView(platform::AdFormat::Banner, _bannerAdUnitId, position);
    QV_Utils::Log("Initialize BannerAds", engine::LogLevel::Info);
    _isInit = true;
    // Must follow _isInit = true, because ShowBanner returns before touching the view while that
    // flag is false.
    ShowBanner(false);
}

void Banner::ShowBanner(bool isEnable)
{
    auto mediation = SdkServices::Current().mediation;
    if (!_isInit || !mediation) {
        engine::Trace::Emit("ad_banner", {{"show", false}, {"wanted", isEnable}});
        return;
    }
    const bool show = isEnable && QV_Data::GetBoolData("hien_qc");
    mediation->SetViewVisible(platform::AdFormat::Banner, show);
    engine::Trace::Emit("ad_banner", {{"show", show}, {"wanted", isEnable}});
}

void Banner::OnAdEvent(const platform::AdEvent& event)
{
    // The wish passed here depends on whether a screen manager exists, not on the last ShowBanner
    // call.
    if (event.kind == platform::AdEventKind::Loaded)
        ShowBanner(ScreenManagerHooks::HasScreenManager());
    else if (event.kind == platform::AdEventKind::Clicked)
        MediationManager::IsSkipResumeAds = true; // coming back from the advertiser is no resume
}

} // namespace QuorvexSDK
