/*
 * Stores the calls and completions it receives so that a test can inspect them and decide when,
 * and whether, to answer. Nothing is answered by itself: the test invokes pendingInit or
 * pendingLoad, or passes events to a Banner's Send, which forwards them to that view's listener.
 */
#pragma once

#include "platform/adsnetwork/AdsNetworkService.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace platform {

// An ad network for tests: records every call and answers only when the test says so.
class RecordingAdsNetworkService final : public AdsNetworkService
{
public:
    // A banner view that records its requests and sends what the test hands it.
    class Banner final : public BannerView
    {
    public:
        // One entry per call, recorded even after Destroy.
        void LoadAd(const std::map<std::string, std::string>& extras) override { requests.push_back(extras); }
        void Destroy() override { destroyed = true; }
        std::optional<AdsNetworkResponseInfo> GetResponseInfo() const override { return info; }
        void SetListener(AdsNetworkListener l) override { listener = std::move(l); }
        void Send(const AdsNetworkEvent& event)
        {
            // An event sent before a listener is set is lost.
            if (listener)
                listener(event);
        }

        std::vector<std::map<std::string, std::string>> requests;
        std::optional<AdsNetworkResponseInfo> info;
        AdsNetworkListener listener;
        bool destroyed = false;
    };

    void Initialize(std::function<void()> onInitialized) override
    {
        ++initializations;
        // A second call replaces a completion that is still waiting; the counter still counts
        // both.
        pendingInit = std::move(onInitialized);
    }
    void LoadAppOpenAd(std::string_view adUnitId, Loaded done) override
    {
        appOpenUnits.emplace_back(adUnitId);
        // Only the latest completion is kept, while appOpenUnits lists the unit of each call.
        pendingLoad = std::move(done);
    }
    std::shared_ptr<BannerView> CreateBannerView(std::string_view adUnitId) override
    {
        bannerUnits.emplace_back(adUnitId);
        // The list shares ownership, so a test can still examine a view after the code under test
        // has released it.
        banners.push_back(std::make_shared<Banner>());
        return banners.back();
    }
    std::string_view TestAppOpenUnit() const override { return "test-app-open"; }
    std::string_view TestBannerUnit() const override { return "test-banner"; }

    // The banner's requests, all views together.
    size_t BannerRequests() const
    {
        // Destroyed views count too, since they are not removed from the list.
        size_t n = 0;
        for (const auto& b : banners)
            n += b->requests.size();
        return n;
    }

    int initializations = 0;
    std::function<void()> pendingInit;
    Loaded pendingLoad;
    std::vector<std::string> appOpenUnits;
    std::vector<std::string> bannerUnits;
    std::vector<std::shared_ptr<Banner>> banners;
};

} // namespace platform
