#pragma once

#include "game/core/CONFIG.h"
#include "game/sdk/MediationManager.h"

#include "engine/core/Ref.h"
#include "engine/services/Log.h"

#include <functional>
#include <string>
#include <utility>

// The screens' side of the advertising layer. The mediation object is only looked at here,
// never made: asking whether it exists must not create one, so a scene without the advertising
// layer (a test, a tool) simply shows no advertisements.
namespace ScreenAds {

QuorvexSDK::MediationManager* Live();
void ShowMrec(bool isEnable);
void HideMrec();
void ResumeMrec();

// Asks for a rewarded advertisement on behalf of `owner`. `grant` runs once, on success, and
// only while `owner` lives: an answer that arrives after the screen has gone is logged and
// dropped. `refused` (may be empty) runs on failure while `owner` lives. With
// CONFIG::IS_HACK_ADS the grant comes at once.
template <typename T>
void Rewarded(T& owner, const std::string& placement, std::function<void(T&)> grant,
              std::function<void(T&)> refused = {})
{
    auto answer = [handle = engine::Ref<T>(&owner), placement, grant = std::move(grant),
                   refused = std::move(refused)](bool ok) {
        T* screen = handle.Get();
        if (!screen) {
            engine::Debug::LogWarningf("screens: the rewarded '{}' answered after its screen closed; dropped",
                                       placement);
            return;
        }
        if (ok)
            grant(*screen);
        else if (refused)
            refused(*screen);
    };
    if (CONFIG::IS_HACK_ADS)
        return answer(true);
    QuorvexSDK::MediationManager* mediation = Live();
    if (!mediation) {
        engine::Debug::LogWarningf("screens: no advertising layer for the rewarded '{}'", placement);
        return answer(false);
    }
    mediation->ShowRewarded(std::move(answer), placement);
}

} // namespace ScreenAds
