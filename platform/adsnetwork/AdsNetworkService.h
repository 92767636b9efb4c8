#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// What the network says about the advertisement it served.
struct AdsNetworkResponseInfo
{
    std::string responseId;
    std::string adSourceId;
    std::string adSourceName;
};

enum class AdsNetworkEventKind { Loaded, LoadFailed, Paid, Impression, Clicked, Opened, Closed, FailedToOpen };

// One event of a banner view or an app-open advertisement.
struct AdsNetworkEvent
{
    AdsNetworkEvent(AdsNetworkEventKind k, std::string e = {}) : kind(k), error(std::move(e)) {}
    static AdsNetworkEvent Paid(long long micros, std::string code)
    {
        AdsNetworkEvent event(AdsNetworkEventKind::Paid);
        event.valueMicros = micros;
        event.currency = std::move(code);
        return event;
    }

    AdsNetworkEventKind kind;
    std::string error;         // LoadFailed, FailedToOpen
    long long valueMicros = 0; // Paid: millionths of the currency unit
    std::string currency;      // Paid: ISO code
};

using AdsNetworkListener = std::function<void(const AdsNetworkEvent&)>;

// A loaded app-open advertisement.
class AppOpenAd
{
public:
    virtual ~AppOpenAd() = default;
    virtual bool CanShowAd() const = 0;
    virtual void Show() = 0;
    virtual void Destroy() = 0;
    // Null when the network sent none.
    virtual std::optional<AdsNetworkResponseInfo> GetResponseInfo() const = 0;
    virtual void SetListener(AdsNetworkListener listener) = 0;
};

// A banner view at the bottom of the screen, adaptive at full width.
class BannerView
{
public:
    virtual ~BannerView() = default;
    // Loads (and shows) a banner; `extras` are the request's text extras ("collapsible" ...).
    virtual void LoadAd(const std::map<std::string, std::string>& extras) = 0;
    virtual void Destroy() = 0;
    virtual std::optional<AdsNetworkResponseInfo> GetResponseInfo() const = 0;
    virtual void SetListener(AdsNetworkListener listener) = 0;
};

// One ad network's own SDK, spoken to without mediation: the collapsible banner and the app-open
// advertisement. Every completion and event comes on the main thread, and may never come. Main
// thread only.
class AdsNetworkService
{
public:
    using Loaded = std::function<void(std::shared_ptr<AppOpenAd> ad, std::optional<std::string> error)>;

    virtual ~AdsNetworkService() = default;

    virtual void Initialize(std::function<void()> onInitialized) = 0;
    virtual void LoadAppOpenAd(std::string_view adUnitId, Loaded done) = 0;
    virtual std::shared_ptr<BannerView> CreateBannerView(std::string_view adUnitId) = 0;
    // The network's published test units.
    virtual std::string_view TestAppOpenUnit() const = 0;
    virtual std::string_view TestBannerUnit() const = 0;
};

} // namespace platform
