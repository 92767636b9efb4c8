#pragma once

#include <functional>

// Every advertisement the Hivora mode asks for goes through here, so the mode reaches the
// mediation in one place. Until the mediation layer lands, each request is logged, traced
// ("ad_request" {format, isResume, answer}) and answered at once: a rewarded advertisement as
// watched, an interstitial as shown.
class HivoraAds
{
public:
    static void ShowRewarded(std::function<void(bool)> callBack);
    static void ShowInterstitials(bool isResume, std::function<void(bool)> callBack);
};
