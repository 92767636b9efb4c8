#pragma once

#include "platform/ads/AdEvent.h"

#include <functional>
#include <string_view>

namespace platform {

// Where a banner or a medium rectangle sits on the screen.
enum class AdViewPosition { BottomCenter, TopCenter, Centered };

// The advertisement mediation SDK: full-screen interstitial and rewarded advertisements, and the
// banner and medium-rectangle views. Calls return at once; every outcome comes back later as an
// AdEvent through the listener, always on the main thread. Main thread only.
class MediationService
{
public:
    using Listener = std::function<void(const AdEvent&)>;

    virtual ~MediationService() = default;

    virtual void SetListener(Listener listener) = 0;
    virtual void SetHasUserConsent(bool consent) = 0;
    virtual void SetDoNotSell(bool doNotSell) = 0;
    // Starts the SDK; `onInitialized` runs once it is usable (it may never run).
    virtual void Initialize(std::string_view sdkKey, std::string_view userId, std::function<void()> onInitialized) = 0;

    // Full-screen formats.
    virtual void Load(AdFormat format, std::string_view adUnitId) = 0;
    virtual bool IsReady(AdFormat format, std::string_view adUnitId) const = 0;
    // Shows the loaded advertisement; its events carry `showId`.
    virtual void Show(AdFormat format, std::string_view adUnitId, std::string_view placement, int showId) = 0;

    // Banner and medium rectangle: created hidden, they load on their own.
    virtual void CreateView(AdFormat format, std::string_view adUnitId, AdViewPosition position) = 0;
    virtual void SetViewVisible(AdFormat format, bool visible) = 0;

    virtual void ShowDebugger() = 0;
    // The platform's name as analytics reports it ("ad_platform").
    virtual std::string_view PlatformName() const = 0;
};

} // namespace platform
