#pragma once

namespace QuorvexSDK {

// Links into the operating system.
class NativeUtils
{
public:
    // The Wi-Fi settings screen ("android.settings.WIFI_SETTINGS"); a failure is logged only.
    static void GoToWifiSetting();
};

} // namespace QuorvexSDK
