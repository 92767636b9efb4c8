/*
 * Answers each advertisement request on the spot: both calls log and trace it, then run the
 * callback with true before they return. Callers must be ready for the callback inside their own
 * call; an empty callback is skipped.
 */
#include "game/hivora/flow/HivoraAds.h"

#include "engine/services/Log.h"
#include "engine/services/Trace.h"

void HivoraAds::ShowRewarded(std::function<void(bool)> callBack)
{
    engine::Debug::Log("HivoraAds: rewarded requested; answered as watched");
    engine::Trace::Emit("ad_request", {{"format", "rewarded"}, {"isResume", false}, {"answer", true}});
    if (callBack)
        callBack(true);
}

void HivoraAds::ShowInterstitials(bool isResume, std::function<void(bool)> callBack)
{
    engine::Debug::Logf("HivoraAds: interstitial requested (resume {}); answered as shown", isResume);
    engine::Trace::Emit("ad_request", {{"format", "interstitial"}, {"isResume", isResume}, {"answer", true}});
    if (callBack)
        callBack(true);
}
