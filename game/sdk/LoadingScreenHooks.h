#pragma once

#include <functional>

namespace QuorvexSDK {

// What the advertising layer asks of the loading screen, filled by that screen while it exists
// (the layer cannot name the mode's screens). Empty when there is none: nothing is loading then,
// and nothing is released.
struct LoadingScreenHooks
{
    // The loading screen is up and its release has not begun.
    static inline std::function<bool()> isLoading;
    // Marks it as no longer loading (an app-open advertisement has taken the screen).
    static inline std::function<void()> stopLoading;

    static bool IsLoading() { return isLoading && isLoading(); }
    static void Clear()
    {
        isLoading = nullptr;
        stopLoading = nullptr;
    }
};

} // namespace QuorvexSDK
