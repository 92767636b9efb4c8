#pragma once

#include "platform/ads/MediationService.h"

#include <functional>
#include <string>
#include <vector>

namespace platform {

// A mediation that only writes down the calls it gets; the test answers for it with Emit and
// decides readiness with `ready`.
class RecordingMediationService final : public MediationService
{
public:
    void SetListener(Listener listener) override { mListener = std::move(listener); }
    void SetHasUserConsent(bool consent) override;
    void SetDoNotSell(bool doNotSell) override;
    void Initialize(std::string_view sdkKey, std::string_view userId, std::function<void()> onInitialized) override;
    void Load(AdFormat format, std::string_view adUnitId) override;
    bool IsReady(AdFormat format, std::string_view adUnitId) const override;
    void Show(AdFormat format, std::string_view adUnitId, std::string_view placement, int showId) override;
    void CreateView(AdFormat format, std::string_view adUnitId, AdViewPosition position) override;
    void SetViewVisible(AdFormat format, bool visible) override;
    void ShowDebugger() override;
    std::string_view PlatformName() const override { return "RecordingMediation"; }

    // Delivers an event to the listener as the SDK would.
    void Emit(AdFormat format, AdEventKind kind, int showId = 0, double revenue = 0.0);
    int LastShowId() const { return lastShowId; }

    std::vector<std::string> calls; // "init", "load interstitial", "show rewarded", "consent true", ...
    bool ready[4] = {false, false, false, false};
    std::function<void()> onInitialized;
    int lastShowId = 0;

private:
    Listener mListener;
};

} // namespace platform
