/*
 * Takes a rewarded-ad request from the caller's callback to a true or false answer, on top of the
 * request and show state of FullScreenAd. ShowRewarded either begins a show or answers false at
 * once. After that the reward, close and failure handlers check that the show is still pending, so
 * whichever settles it first decides the answer.
 */
#include "game/sdk/Rewarded.h"

#include "game/sdk/QV_Config.h"
#include "game/sdk/QV_Data.h"
#include "game/sdk/QV_Utils.h"
#include "game/sdk/SDKManager.h"
#include "game/sdk/ScreenManagerHooks.h"

using engine::LogLevel;

namespace QuorvexSDK {

Rewarded::Rewarded()
    : FullScreenAd(platform::AdFormat::Rewarded, "RewardedAds key empty, Aborting", "Initialize RewardedAds")
{}

void Rewarded::NotReady(const char* why)
{
    QV_Utils::Log(why, LogLevel::Info);
    if (ScreenManagerHooks::showNoAds)
        ScreenManagerHooks::showNoAds();
    Answer(false);
}

void Rewarded::ShowRewarded(std::function<void(bool)> callBack, const std::string& placement)
{
    Request(std::move(callBack), placement);
    // Before set-up the player still gets an answer and the notice: a caller waiting on the
    // callback must never be left waiting.
    if (!_isInit)
        return NotReady("Rewarded Ad not set up");
    // Sent before readiness is known, so it counts requests made after set-up, not shows.
    SDKManager::PushAttributionEvent(QV_Config::ATTR_REWARD_ELIGIBLE);
    if (IsAdReady() && QV_Data::GetBoolData("hien_qc")) {
        BeginShow();
        return;
    }
    NotReady("Rewarded Ad not ready");
}

void Rewarded::OnDisplayed()
{
    SDKManager::PushAttributionEvent(QV_Config::ATTR_REWARD_DISPLAYED);
}

void Rewarded::OnReward(const platform::AdEvent& event)
{
    if (!PendingFor(event.info.showId))
        return Ignore(event, "the request was already answered");
    QV_Utils::Log("On Reward Received", LogLevel::Info);
    Answer(true);
}

void Rewarded::OnClosed(bool)
{
    if (PendingFor(mShow.id))
        StartCoroutine(WaitForLateReward(mShow.id));
}

// The id is taken by value, so the check after the wait concerns this show even if mShow has
// changed. A reward 0.4 seconds after closing answers true, and the wake-up at 1 second then just
// ends.
engine::Routine Rewarded::WaitForLateReward(int showId)
{
    co_await engine::WaitForSecondsRealtime{LATE_REWARD_SECONDS}; // real time: the game may be paused
    if (!PendingFor(showId))
        co_return;
    QV_Utils::Log("Rewarded closed before the reward; no reward", LogLevel::Info);
    Answer(false);
}

void Rewarded::OnDisplayFailed()
{
    if (PendingFor(mShow.id))
        Answer(false);
}

} // namespace QuorvexSDK
