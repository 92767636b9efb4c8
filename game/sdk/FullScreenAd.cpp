/*
 * Carries one full-screen format through loading, requesting, showing and answering. Request
 * stores the caller's callback, BeginShow opens a show under a new number, OnAdEvent moves that
 * show through its states, and Answer hands the result back once. Requests and shows have separate
 * numbers, so a late event can be told from one that belongs to the current show. EndShow finishes
 * a show and loads the next advertisement, while failed loads are repeated with growing delays.
 */
#include "game/sdk/FullScreenAd.h"

#include "game/sdk/MediationManager.h"
#include "game/sdk/QV_Utils.h"
#include "game/sdk/SdkServices.h"

#include "platform/ads/MediationService.h"

#include "engine/services/Trace.h"

#include <algorithm>

using engine::LogLevel;
using platform::AdEventKind;

namespace QuorvexSDK {

FullScreenAd::FullScreenAd(platform::AdFormat format, const char* emptyIdWarning, const char* initLine)
    : mFormat(format), mEmptyIdWarning(emptyIdWarning), mInitLine(initLine)
{}

// The delay doubles with each failure: 1 gives 2 s, 3 gives 8 s, and 6 or more stay at 64 s. The
// clamp also keeps the shift in range.
float FullScreenAd::RetryDelay(int failures)
{
    return static_cast<float>(1 << std::clamp(failures, 1, 6));
}

// Numbers are incremented before use, so the next request and show get 1 and 0 stays free to mean
// "no show".
void FullScreenAd::ResetCounters()
{
    sNextRequest = 0;
    sNextShow = 0;
}

bool FullScreenAd::IsAdReady() const
{
    auto mediation = SdkServices::Current().mediation;
    return _isInit && mediation && mediation->IsReady(mFormat, _adUnitId);
}

void FullScreenAd::Setup(const std::string& adUnitId)
{
    _adUnitId = adUnitId;
    // Without a unit id _isInit stays false, which turns LoadAd into a no-op and makes IsAdReady
    // false.
    if (_adUnitId.empty()) {
        QV_Utils::Log(mEmptyIdWarning, LogLevel::Warning);
        _isInit = false;
        return;
    }
    QV_Utils::Log(mInitLine, LogLevel::Info);
    _isInit = true;
    LoadAd();
}

void FullScreenAd::LoadAd()
{
    auto mediation = SdkServices::Current().mediation;
    if (!_isInit || !mediation)
        return;
    engine::Trace::Emit("ad_load", {{"format", platform::AdFormatName(mFormat)}});
    mediation->Load(mFormat, _adUnitId);
}

engine::Routine FullScreenAd::RetryLoad(float delay)
{
    co_await engine::WaitForSecondsRealtime{delay}; // real time: back-off goes on while the game is paused
    LoadAd();
}

int FullScreenAd::Request(std::function<void(bool)> callBack, const std::string& placement, bool isResume)
{
    if (mPending) {
        QV_Utils::Log(fmt::format("A new {} request replaces request {}; that one is answered false",
                                  platform::AdFormatName(mFormat), mRequestId),
                      LogLevel::Info);
        // The old caller is answered while mRequestId and _callBack still belong to it; the lines
        // below overwrite both.
        Answer(false);
    }
    mPending = true;
    mRequestId = ++sNextRequest;
    mPendingShow = 0;
    _callBack = std::move(callBack);
    mPlacement = placement;
    engine::Trace::Emit("ad_request", {{"format", platform::AdFormatName(mFormat)},
                                       {"request", mRequestId},
                                       {"placement", placement},
                                       {"resume", isResume}});
    return mRequestId;
}

void FullScreenAd::Answer(bool result)
{
    if (!mPending)
        return;
    // The pending state is cleared and the callback moved out before it is called, so a second
    // Answer does nothing and the callback can make a new request without this one wiping it.
    mPending = false;
    std::function<void(bool)> callBack = std::move(_callBack);
    _callBack = nullptr;
    nlohmann::json fields = {{"format", platform::AdFormatName(mFormat)}, {"request", mRequestId}, {"result", result}};
    if (mPendingShow != 0)
        fields["show"] = mPendingShow;
    if (result && mFormat == platform::AdFormat::Rewarded)
        engine::Trace::Emit("reward_granted",
                            {{"placement", mPlacement}, {"request", mRequestId}, {"show", mPendingShow}});
    engine::Trace::Emit("ad_answer", std::move(fields));
    if (callBack)
        callBack(result);
}

void FullScreenAd::BeginShow()
{
    mShow = {++sNextShow, ShowState::Requested, false};
    mPendingShow = mShow.id;
    engine::Trace::Emit("ad_show", {{"format", platform::AdFormatName(mFormat)},
                                    {"show", mShow.id},
                                    {"request", mRequestId},
                                    {"state", "requested"}});
    // Our own advertisement takes the focus; its return must not bring a resume advertisement.
    MediationManager::IsSkipResumeAds = true;
    MediationManager::ToggleIsShowingAds(true);
    // Started before Show, so a missing mediation service or a show that never reports back still
    // ends.
    StartCoroutine(Watchdog(mShow.id));
    if (auto mediation = SdkServices::Current().mediation)
        mediation->Show(mFormat, _adUnitId, mPlacement, mShow.id);
}

engine::Routine FullScreenAd::Watchdog(int showId)
{
    co_await engine::WaitForSecondsRealtime{WATCHDOG_SECONDS}; // real time: the ad may pause the game
    // A watchdog left over from show 3 wakes during show 4 and stops at the number check. Once an
    // advertisement is displayed it may run longer than the limit, as just the Requested state
    // counts.
    if (mShow.id != showId || mShow.state != ShowState::Requested)
        co_return;
    QV_Utils::Log(fmt::format("{} show {} did not display within {} s; treated as failed",
                              platform::AdFormatName(mFormat), showId, WATCHDOG_SECONDS),
                  LogLevel::Warning);
    EndShow("failed");
    OnDisplayFailed();
}

void FullScreenAd::EndShow(const char* state)
{
    // Closed is set first so that later events of this show are turned away. The number and the
    // displayed flag stay, because OnClosed and a late reward still need them.
    mShow.state = ShowState::Closed;
    engine::Trace::Emit(
        "ad_show",
        {{"format", platform::AdFormatName(mFormat)}, {"show", mShow.id}, {"request", mRequestId}, {"state", state}});
    MediationManager::ToggleIsShowingAds(false);
    LoadAd();
}

void FullScreenAd::Ignore(const platform::AdEvent& event, const char* why) const
{
    QV_Utils::Log(fmt::format("{} {} of show {} ignored: {}", platform::AdFormatName(mFormat),
                              platform::AdEventName(event.kind), event.info.showId, why),
                  LogLevel::Info);
    engine::Trace::Emit("ad_event_ignored", {{"format", platform::AdFormatName(mFormat)},
                                             {"event", platform::AdEventName(event.kind)},
                                             {"show", event.info.showId},
                                             {"why", why}});
}

void FullScreenAd::OnAdEvent(const platform::AdEvent& event)
{
    switch (event.kind) {
    case AdEventKind::Loaded:
        _retryAttempt = 0;
        return;
    case AdEventKind::LoadFailed: {
        ++_retryAttempt;
        const float delay = RetryDelay(_retryAttempt);
        engine::Trace::Emit(
            "ad_retry", {{"format", platform::AdFormatName(mFormat)}, {"attempt", _retryAttempt}, {"delay", delay}});
        StartCoroutine(RetryLoad(delay));
        return;
    }
    default:
        break;
    }
    // Load events were handled above because they belong to no show. From here on, an event for
    // show 3 is ignored once show 4 has begun.
    if (event.info.showId == 0 || event.info.showId != mShow.id)
        return Ignore(event, "not the current show");
    switch (event.kind) {
    case AdEventKind::Displayed:
        // Also turns away a Displayed that arrives after the watchdog has already failed the show.
        if (mShow.state != ShowState::Requested)
            return Ignore(event, "repeat");
        mShow.state = ShowState::Displayed;
        mShow.displayed = true;
        engine::Trace::Emit("ad_show", {{"format", platform::AdFormatName(mFormat)},
                                        {"show", mShow.id},
                                        {"request", mRequestId},
                                        {"state", "displayed"}});
        OnDisplayed();
        return;
    case AdEventKind::DisplayFailed:
        if (mShow.state == ShowState::Closed)
            return Ignore(event, "the show has ended");
        EndShow("failed");
        OnDisplayFailed();
        return;
    case AdEventKind::Hidden:
        if (mShow.state == ShowState::Closed)
            return Ignore(event, "the show has ended");
        EndShow("closed");
        // A show hidden without ever being displayed passes false here.
        OnClosed(mShow.displayed);
        return;
    // There is no state check, so a reward that arrives after Hidden still counts, as long as no
    // newer show has begun.
    case AdEventKind::RewardReceived:
        OnReward(event);
        return;
    default:
        return;
    }
}

} // namespace QuorvexSDK
