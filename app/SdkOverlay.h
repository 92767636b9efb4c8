#pragma once

#include "engine/core/RuntimeSystem.h"
#include "engine/math/Rect.h"
#include "engine/render/RenderOverlay.h"

#include <memory>

namespace platform {
class SimulatedConsentService;
class SimulatedMediationService;
class SimulatedReviewService;
class SimulatedAdsNetworkService;
} // namespace platform

namespace app {

// What a player on the desktop sees of the simulated services, drawn over the game: the
// advertisement card (its countdown and close button), the consent sheet (accept, decline) and the
// review sheet. A click on the card's close button or a sheet's button answers for the player.
class SdkOverlay final : public engine::RuntimeSystem, public engine::RenderOverlay
{
public:
    SdkOverlay(std::weak_ptr<platform::SimulatedMediationService> mediation,
               std::weak_ptr<platform::SimulatedConsentService> consent,
               std::weak_ptr<platform::SimulatedReviewService> review,
               std::weak_ptr<platform::SimulatedAdsNetworkService> adsNetwork);

    int overlayOrder() const override { return 1000; }
    void DrawOverlay(engine::Painter& painter) override;
    void OnUpdate() override;

private:
    struct Layout
    {
        engine::Rect card, close, sheet, accept, decline;
    };
    static Layout LayoutFor(float width, float height);

    std::weak_ptr<platform::SimulatedMediationService> mMediation;
    std::weak_ptr<platform::SimulatedConsentService> mConsent;
    std::weak_ptr<platform::SimulatedReviewService> mReview;
    std::weak_ptr<platform::SimulatedAdsNetworkService> mAdsNetwork;
};

} // namespace app
