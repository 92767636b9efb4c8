/*
 * Creates one medium-rectangle view through the mediation service and switches its visibility by
 * two remote flags and the screen in front. Setup must succeed first, because visibility calls
 * reach mediation only once _isInit is set. Ad events feed back into ShowMrec, so a load looks at
 * the screen again.
 */
#include "game/sdk/Mrec.h"

#include "game/sdk/MediationManager.h"
#include "game/sdk/QV_Data.h"
#include "game/sdk/QV_Utils.h"
#include "game/sdk/ScreenManagerHooks.h"
#include "game/sdk/SdkServices.h"

#include "engine/services/Trace.h"

namespace QuorvexSDK {

namespace {
bool OnResultScreen()
{
    if (!ScreenManagerHooks::HasScreenManager())
        return false;
    const SCREEN_CODE screen = ScreenManagerHooks::currentScreen();
    return screen == SCREEN_CODE::LOSE || screen == SCREEN_CODE::WIN;
}
} // namespace

void Mrec::Setup(const std::string& adUnitId, platform::AdViewPosition position)
{
    _mrecAdUnitId = adUnitId;
    auto mediation = SdkServices::Current().mediation;
    if (_mrecAdUnitId.empty() || !mediation) {
        QV_Utils::Log("MrecAd key empty, Aborting", engine::LogLevel::Warning);
        _isInit = false;
        return;
    }
    mediation->CreateView(platform::AdFormat::Mrec, _mrecAdUnitId, position);
    QV_Utils::Log("Initialize MRecAds", engine::LogLevel::Info);
    _isInit = true;
    // Hides the new view and clears the remembered wish; _isInit must already be true here, or the
    // hide would not reach mediation.
    ShowMrec(false, true);
}

void Mrec::ShowMrec(bool isEnable, bool isCache)
{
    // With either flag off nothing changes: cacheShow and the view's visibility stay as they were.
    if (!QV_Data::GetBoolData("show_mrec_MAX") || !QV_Data::GetBoolData("hien_qc"))
        return;
    if (isCache)
        cacheShow = isEnable;
    QV_Utils::Log(fmt::format("==> show mrec:{}", QV_Utils::BoolText(isEnable)), engine::LogLevel::Info);
    // A wish of true on HOME gives false here, while a cached wish stays true.
    const bool show = isEnable && OnResultScreen();
    QV_Utils::Log(show ? "==> show mrec display" : "==> show mrec hide", engine::LogLevel::Info);
    if (auto mediation = SdkServices::Current().mediation; mediation && _isInit)
        mediation->SetViewVisible(platform::AdFormat::Mrec, show);
    engine::Trace::Emit("ad_mrec", {{"show", show && _isInit}});
}

void Mrec::OnAdEvent(const platform::AdEvent& event)
{
    if (event.kind == platform::AdEventKind::Loaded)
        ShowMrec(OnResultScreen(), true);
    else if (event.kind == platform::AdEventKind::Clicked)
        MediationManager::IsSkipResumeAds = true;
}

} // namespace QuorvexSDK
