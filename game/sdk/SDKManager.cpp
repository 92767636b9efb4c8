/*
 * Passes event names on to ServicesManager or the attribution service, and keeps its own object
 * alive across scene loads. The static senders use no instance of this class.
 */
#include "game/sdk/SDKManager.h"

#include "game/sdk/QV_Utils.h"
#include "game/sdk/SdkServices.h"
#include "game/sdk/ServicesManager.h"

#include "platform/attribution/AttributionService.h"

namespace QuorvexSDK {

void SDKManager::Awake()
{
    engine::DontDestroyOnLoad(&gameObject());
}

void SDKManager::OnEnable()
{
    // OnEnable runs again when the component is re-enabled; the flag keeps the start lines from
    // repeating.
    if (mStarted)
        return;
    mStarted = true;
    QV_Utils::Log("Game analytics started", engine::LogLevel::Info);
    QV_Utils::Log("Attribution ad revenue module started", engine::LogLevel::Info);
}

void SDKManager::AddTrackingEvent(const std::string& name)
{
    if (ServicesManager* services = ServicesManager::Instance())
        services->LogEvent(name);
    else
        QV_Utils::Log("ServicesManager is gone; event '" + name + "' not sent", engine::LogLevel::Warning);
}

void SDKManager::PushAttributionEvent(const std::string& name)
{
    if (auto attribution = SdkServices::Current().attribution)
        attribution->SendEvent(name, {});
    // Logged even when there is no attribution service to take the event.
    QV_Utils::Log("af_sendEvent " + name, engine::LogLevel::Info);
}

} // namespace QuorvexSDK
