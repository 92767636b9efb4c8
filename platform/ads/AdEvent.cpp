/*
 * Turns ad formats and event kinds into fixed lower-case names. SimMediationConfig uses the format
 * names as JSON keys and RecordingMediationService builds its call entries from them, so renaming
 * one affects both.
 */
#include "platform/ads/AdEvent.h"

namespace platform {

const char* AdFormatName(AdFormat format)
{
    switch (format) {
    case AdFormat::Interstitial:
        return "interstitial";
    case AdFormat::Rewarded:
        return "rewarded";
    case AdFormat::Banner:
        return "banner";
    case AdFormat::Mrec:
        return "mrec";
    }
    // Reached only by a value outside the enum; having no default lets compilers warn about a
    // missing case.
    return "?";
}

const char* AdEventName(AdEventKind kind)
{
    switch (kind) {
    case AdEventKind::Loaded:
        return "loaded";
    case AdEventKind::LoadFailed:
        return "load_failed";
    case AdEventKind::Displayed:
        return "displayed";
    case AdEventKind::DisplayFailed:
        return "display_failed";
    case AdEventKind::Clicked:
        return "clicked";
    case AdEventKind::Hidden:
        return "hidden";
    case AdEventKind::RevenuePaid:
        return "revenue";
    case AdEventKind::RewardReceived:
        return "reward";
    case AdEventKind::Expanded:
        return "expanded";
    case AdEventKind::Collapsed:
        return "collapsed";
    }
    return "?";
}

} // namespace platform
