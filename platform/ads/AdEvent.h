#pragma once

#include <string>

namespace platform {

enum class AdFormat { Interstitial, Rewarded, Banner, Mrec };

// "interstitial", "rewarded", "banner", "mrec": the names the trace and the sim file use.
const char* AdFormatName(AdFormat format);

enum class AdEventKind {
    Loaded,
    LoadFailed,
    Displayed,
    DisplayFailed,
    Clicked,
    Hidden,
    RevenuePaid,
    RewardReceived,
    Expanded,
    Collapsed,
};

// "loaded", "load_failed", "displayed", "display_failed", "clicked", "hidden", "revenue", "reward",
// "expanded", "collapsed".
const char* AdEventName(AdEventKind kind);

// What the mediation service tells about the advertisement behind an event.
struct AdInfo
{
    std::string adUnitId;
    std::string adFormat;
    std::string networkName;
    std::string placement;
    double revenue = 0.0; // USD; only meaningful for RevenuePaid
    int showId = 0;       // the show the event belongs to (0 for load events and views)
};

struct AdEvent
{
    AdFormat format = AdFormat::Interstitial;
    AdEventKind kind = AdEventKind::Loaded;
    AdInfo info;
    std::string error; // LoadFailed, DisplayFailed
};

} // namespace platform
