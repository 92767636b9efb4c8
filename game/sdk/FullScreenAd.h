#pragma once

#include "platform/ads/AdEvent.h"

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Routine.h"

#include <functional>
#include <string>

namespace QuorvexSDK {

// What interstitials and rewarded advertisements share: set-up, loading with back-off, the one
// pending request and the show it led to.
//
// Every request is answered exactly once ("ad_request" {format, request, placement} then
// "ad_answer" {format, request, result}); a request that replaces a pending one answers that one
// false first. Each show is a small state machine, requested → displayed → closed, traced as
// "ad_show" {format, show, request, state}; repeated events and events of a show that has ended
// are ignored ("ad_event_ignored" {format, event, show}). A show that has not displayed within
// WATCHDOG_SECONDS of real time is treated as a failed display. A failed load is retried after
// 2, 4, 8, 16, 32, then 64 s of real time ("ad_retry" {format, attempt, delay}).
class FullScreenAd : public engine::MonoBehaviour
{
public:
    static constexpr float WATCHDOG_SECONDS = 5.0f;

    bool IsInitialized() const { return _isInit; }
    bool IsAdReady() const;
    // Takes the unit id and starts loading; an empty id leaves the format unset (a warning).
    void Setup(const std::string& adUnitId);
    // An event of this format from the mediation (revenue excepted), on the main thread.
    void OnAdEvent(const platform::AdEvent& event);

    // Seconds before load attempt `failures` + 1: 2 to the power min(failures, 6).
    static float RetryDelay(int failures);
    // Request and show numbers start again from 1 (tests, a fresh runtime).
    static void ResetCounters();

protected:
    FullScreenAd(platform::AdFormat format, const char* emptyIdWarning, const char* initLine);

    // A new request; answers the pending one false first. Returns its number.
    int Request(std::function<void(bool)> callBack, const std::string& placement, bool isResume = false);
    // Answers the pending request (once); nothing when none is pending.
    void Answer(bool result);
    bool PendingFor(int showId) const { return mPending && mPendingShow == showId; }
    // Shows the loaded advertisement for the pending request.
    void BeginShow();
    void LoadAd();

    virtual void OnDisplayed() {}
    // The show has ended (state closed, the ads flag off, a new load started); answer now.
    virtual void OnClosed(bool wasDisplayed) = 0;
    virtual void OnDisplayFailed() = 0;
    virtual void OnReward(const platform::AdEvent& event) {}
    void Ignore(const platform::AdEvent& event, const char* why) const;

    std::string _adUnitId;
    int _retryAttempt = 0;
    std::function<void(bool)> _callBack;
    bool _isInit = false;

    enum class ShowState { None, Requested, Displayed, Closed };
    struct Show
    {
        int id = 0;
        ShowState state = ShowState::None;
        bool displayed = false;
    };
    Show mShow;
    std::string mPlacement;
    platform::AdFormat mFormat;

private:
    void EndShow(const char* state);
    engine::Routine RetryLoad(float delay);
    engine::Routine Watchdog(int showId);

    const char* mEmptyIdWarning;
    const char* mInitLine;
    bool mPending = false;
    int mRequestId = 0;
    int mPendingShow = 0;
    static inline int sNextRequest = 0;
    static inline int sNextShow = 0;
};

} // namespace QuorvexSDK
