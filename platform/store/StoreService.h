#pragma once

#include <string>
#include <string_view>

namespace platform {

// The device's outward links: the store app's page and the system settings screens.
class StoreService
{
public:
    virtual ~StoreService() = default;

    virtual void OpenUrl(std::string_view url) = 0;
    // An Android settings action ("android.settings.WIFI_SETTINGS").
    virtual void OpenSystemSettings(std::string_view action) = 0;
};

} // namespace platform
