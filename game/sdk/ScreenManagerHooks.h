#pragma once

#include "game/sdk/SCREEN_CODE.h"

#include <functional>

namespace QuorvexSDK {

// What the advertising layer asks of the Tumbla screen manager, filled by that manager while it
// exists (the layer cannot name the mode's screens). All empty when there is none.
struct ScreenManagerHooks
{
    // The notice that no advertisement is available.
    static inline std::function<void()> showNoAds;
    // An interstitial behind the loading overlay; `callBack` gets whether one was shown.
    static inline std::function<void(bool isResume, std::function<void(bool)> callBack)> showLoadingInter;
    // The code of the screen in front.
    static inline std::function<SCREEN_CODE()> currentScreen;

    static bool HasScreenManager() { return static_cast<bool>(currentScreen); }
    static void Clear()
    {
        showNoAds = nullptr;
        showLoadingInter = nullptr;
        currentScreen = nullptr;
    }
};

} // namespace QuorvexSDK
