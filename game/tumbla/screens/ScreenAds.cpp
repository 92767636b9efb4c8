/*
 * Passes the screens' medium rectangle calls on to the mediation manager if one exists; Live asks
 * Exists before Instance, and without a manager nothing happens.
 */
#include "game/tumbla/screens/ScreenAds.h"

namespace ScreenAds {

QuorvexSDK::MediationManager* Live()
{
    return QuorvexSDK::MediationManager::Exists() ? QuorvexSDK::MediationManager::Instance() : nullptr;
}

void ShowMrec(bool isEnable)
{
    if (auto* mediation = Live())
        mediation->ShowMrec(isEnable);
}

void HideMrec()
{
    if (auto* mediation = Live())
        mediation->HideMrec();
}

void ResumeMrec()
{
    if (auto* mediation = Live())
        mediation->ResumeMrec();
}

} // namespace ScreenAds
