/*
 * Opens the system's Wi-Fi settings through the store service; without that service it logs a
 * warning and does nothing else.
 */
#include "game/sdk/NativeUtils.h"

#include "game/sdk/SdkServices.h"

#include "platform/store/StoreService.h"

#include "engine/services/Log.h"

namespace QuorvexSDK {

void NativeUtils::GoToWifiSetting()
{
    auto store = SdkServices::Current().store;
    if (!store) {
        engine::Debug::LogWarning("NativeUtils: no settings screens on this device");
        return;
    }
    store->OpenSystemSettings("android.settings.WIFI_SETTINGS");
}

} // namespace QuorvexSDK
