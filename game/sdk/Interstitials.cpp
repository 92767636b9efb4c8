/*
 * Decides whether an interstitial may be shown now, and keeps the clock that spaces them out. A
 * request passes the set-up and switch check, then the pacing check, and only then is the loaded
 * advertisement shown; a failed check still goes through Request and Answer, so the callback hears
 * false. The base class later reports the display, close or failure through the overrides at the
 * end.
 */
#include "game/sdk/Interstitials.h"

#include "game/sdk/QV_Config.h"
#include "game/sdk/QV_Data.h"
#include "game/sdk/QV_Utils.h"
#include "game/sdk/SDKManager.h"

#include "engine/core/Time.h"

using engine::LogLevel;

namespace QuorvexSDK {

namespace {
constexpr int COUNTED_DISPLAYS = 20; // "af_inters_displayed_<n>_times" is sent for the first 20
}

Interstitials::Interstitials()
    : FullScreenAd(platform::AdFormat::Interstitial, "InterstitialAds key empty, Aborting",
                   "Initialize InterstitialAds")
{}

void Interstitials::Update()
{
    if (_isInit)
        _timeInter += engine::Time::unscaledDeltaTime; // pacing counts real seconds
}

void Interstitials::Refuse(std::function<void(bool)> callBack, const std::string& placement, bool isResume)
{
    // Registered as a real request first, so it is numbered and traced like the others, and a
    // request still pending is answered false before it.
    Request(std::move(callBack), placement, isResume);
    Answer(false);
}

void Interstitials::ShowInterstitial(bool isResume, std::function<void(bool)> callBack, const std::string& placement)
{
    if (!_isInit || !QV_Data::GetBoolData("hien_qc"))
        return Refuse(std::move(callBack), placement, isResume);
    const int interval = QV_Data::GetIntData(QV_Config::REMOTE_ADS_INTER_TIME);
    // With an interval of 30 and 12.5 s elapsed the request is refused with 17.5 s left; at
    // exactly 30 it passes.
    if (_timeInter < static_cast<float>(interval) && !isResume) {
        QV_Utils::Log(
            fmt::format("Interstitial threshold not reacherd {} sec left", static_cast<float>(interval) - _timeInter),
            LogLevel::Info);
        return Refuse(std::move(callBack), placement, isResume);
    }
    // Sent once the checks are passed, before readiness is known, so it also counts requests that
    // find nothing loaded.
    SDKManager::PushAttributionEvent(QV_Config::ATTR_INTER_ELIGIBLE);
    Request(std::move(callBack), placement, isResume);
    if (IsAdReady()) {
        BeginShow();
        return;
    }
    QV_Utils::Log("Interstitial Ad not ready", LogLevel::Info);
    Answer(false);
}

void Interstitials::OnDisplayed()
{
    SDKManager::PushAttributionEvent(QV_Config::ATTR_INTER_DISPLAYED);
    const int count = QV_Data::AFInterDisplayedTime() + 1;
    QV_Data::SetAFInterDisplayedTime(count);
    QV_Utils::Log(fmt::format("ads inters displayed count {}", count), LogLevel::Info);
    // The 20th display still sends its numbered event; from the 21st only the general one goes
    // out.
    if (count <= COUNTED_DISPLAYS)
        SDKManager::PushAttributionEvent(fmt::format("af_inters_displayed_{}_times", count));
}

void Interstitials::OnClosed(bool wasDisplayed)
{
    // Restarted before answering, so a callback that asks for another interstitial at once already
    // meets the pacing rule.
    _timeInter = 0.0f;
    Answer(wasDisplayed);
}

void Interstitials::OnDisplayFailed()
{
    // The clock is left running: nothing was shown, so the next request need not wait a new
    // interval.
    Answer(false);
}

} // namespace QuorvexSDK
