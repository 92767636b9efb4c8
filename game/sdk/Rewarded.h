#pragma once

#include "game/sdk/FullScreenAd.h"

namespace QuorvexSDK {

// Rewarded advertisements. The callback gets true exactly once, when the reward of its own show
// arrives, and false when no advertisement could be shown (with the no-ads notice), when the show
// failed, or when the player closed it early: after "hidden" the request waits LATE_REWARD_SECONDS
// of real time for a reward still on its way, then answers false. Rewards after the answer are
// ignored, with a log line.
class Rewarded final : public FullScreenAd
{
public:
    static constexpr float LATE_REWARD_SECONDS = 1.0f;

    Rewarded();

    void ShowRewarded(std::function<void(bool)> callBack, const std::string& placement = "rewarded");

protected:
    void OnDisplayed() override;
    void OnClosed(bool wasDisplayed) override;
    void OnDisplayFailed() override;
    void OnReward(const platform::AdEvent& event) override;

private:
    engine::Routine WaitForLateReward(int showId);
    void NotReady(const char* why);
};

} // namespace QuorvexSDK
