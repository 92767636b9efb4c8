#pragma once

#include "game/sdk/FullScreenAd.h"

namespace QuorvexSDK {

// Interstitial advertisements with the pacing rule: a request less than "ads_interval" real
// seconds after the last one closed answers false (resume requests excepted). The callback gets
// true when an interstitial was displayed and then closed, false in every other case.
class Interstitials final : public FullScreenAd
{
public:
    Interstitials();

    void ShowInterstitial(bool isResume, std::function<void(bool)> callBack,
                          const std::string& placement = "interstitial");
    // Answers a request at once with false (switched off, or before the player has drawn).
    void Refuse(std::function<void(bool)> callBack, const std::string& placement, bool isResume);
    // Real seconds since set-up or since the last interstitial closed.
    float TimeSinceLast() const { return _timeInter; }

protected:
    void Update() override;
    void OnDisplayed() override;
    void OnClosed(bool wasDisplayed) override;
    void OnDisplayFailed() override;

private:
    float _timeInter = 0.0f;
};

} // namespace QuorvexSDK
