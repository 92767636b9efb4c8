#include "game/sdk/MediationManager.h"

#include "engine/services/Log.h"
#include "engine/services/Trace.h"

void MediationManager::ShowBanner(bool isEnable)
{
    engine::Debug::Log(isEnable ? "MediationManager: show banner" : "MediationManager: hide banner");
    engine::Trace::Emit("ad_banner", {{"show", isEnable}});
}
