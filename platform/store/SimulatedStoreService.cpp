/*
 * Stands in for opening links and settings screens by writing each request to the log for people
 * and to the trace as an event, with no result to report.
 */
#include "platform/store/SimulatedStoreService.h"

#include "engine/services/Log.h"
#include "engine/services/Trace.h"

namespace platform {

void SimulatedStoreService::OpenUrl(std::string_view url)
{
    engine::Debug::Logf("Store: would open {}", url);
    engine::Trace::Emit("store_open", {{"url", std::string(url)}});
}

void SimulatedStoreService::OpenSystemSettings(std::string_view action)
{
    engine::Debug::Logf("Store: would open the settings screen {}", action);
    engine::Trace::Emit("system_settings", {{"action", std::string(action)}});
}

} // namespace platform
