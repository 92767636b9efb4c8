#pragma once

#include "platform/adsnetwork/AdsNetworkService.h"
#include "platform/adsnetwork/SimAdsNetworkConfig.h"

#include <memory>

namespace platform {

// The desktop's ad network, on the simulated services' clock and scripted by the "adsnetwork"
// section of the --sdk-sim file. Each app-open advertisement takes the next show entry when it
// loads; an advertisement on screen takes the focus from the game until it closes.
class SimulatedAdsNetworkService final : public AdsNetworkService
{
public:
    explicit SimulatedAdsNetworkService(SimAdsNetworkConfig config = {});

    void Initialize(std::function<void()> onInitialized) override;
    void LoadAppOpenAd(std::string_view adUnitId, Loaded done) override;
    std::shared_ptr<BannerView> CreateBannerView(std::string_view adUnitId) override;
    std::string_view TestAppOpenUnit() const override { return "sim-test-app-open"; }
    std::string_view TestBannerUnit() const override { return "sim-test-banner"; }

    // What the app-open advertisements have shown; the window draws the one on screen.
    struct Screen
    {
        int shows = 0;
        bool open = false;
        double closesAt = -1.0; // on the simulated clock; -1: it never closes by itself
    };

    int AppOpenLoads() const { return mAppOpenLoads; }
    const Screen& AppOpenScreen() const { return *mScreen; }

private:
    SimAdsNetworkConfig mConfig;
    int mAppOpenLoads = 0;
    std::shared_ptr<Screen> mScreen = std::make_shared<Screen>();
    std::shared_ptr<int> mAlive = std::make_shared<int>(0);
};

} // namespace platform
