/*
 * Logs mediation calls as text and answers none of them by itself. The test drives the rest: it
 * sets the ready flags, runs the kept onInitialized and sends events with Emit. Readiness queries
 * and SetListener leave no entry in the log.
 */
#include "platform/ads/RecordingMediationService.h"

namespace platform {

void RecordingMediationService::SetHasUserConsent(bool consent)
{
    calls.push_back(std::string("consent ") + (consent ? "true" : "false"));
}

void RecordingMediationService::SetDoNotSell(bool doNotSell)
{
    calls.push_back(std::string("do_not_sell ") + (doNotSell ? "true" : "false"));
}

void RecordingMediationService::Initialize(std::string_view, std::string_view, std::function<void()> done)
{
    calls.push_back("init");
    // Kept, not run, so the test decides when initialization completes, or that it never does.
    onInitialized = std::move(done);
}

void RecordingMediationService::Load(AdFormat format, std::string_view)
{
    calls.push_back(std::string("load ") + AdFormatName(format));
}

bool RecordingMediationService::IsReady(AdFormat format, std::string_view) const
{
    // Indexed by the enum's order, Interstitial 0 to Mrec 3; a fifth format would need a longer
    // array.
    return ready[static_cast<int>(format)];
}

void RecordingMediationService::Show(AdFormat format, std::string_view, std::string_view, int showId)
{
    calls.push_back(std::string("show ") + AdFormatName(format));
    // A show uses up the loaded advertisement, so the test must set the flag again before the next
    // one.
    ready[static_cast<int>(format)] = false;
    lastShowId = showId;
}

void RecordingMediationService::CreateView(AdFormat format, std::string_view, AdViewPosition)
{
    calls.push_back(std::string("create ") + AdFormatName(format));
}

void RecordingMediationService::SetViewVisible(AdFormat format, bool visible)
{
    calls.push_back(std::string(visible ? "view_show " : "view_hide ") + AdFormatName(format));
}

void RecordingMediationService::ShowDebugger()
{
    calls.push_back("debugger");
}

void RecordingMediationService::Emit(AdFormat format, AdEventKind kind, int showId, double revenue)
{
    if (!mListener)
        return;
    AdEvent event;
    event.format = format;
    event.kind = kind;
    // The ad unit id, placement and error text stay empty in emitted events.
    event.info.adFormat = AdFormatName(format);
    event.info.networkName = "RecordingNetwork";
    event.info.revenue = revenue;
    event.info.showId = showId;
    mListener(event);
}

} // namespace platform
