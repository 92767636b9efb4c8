#pragma once

#include "game/sdk/QV_Singleton.h"

#include <string>

namespace QuorvexSDK {

// The game's door to analytics and attribution events. Survives scene loads.
class SDKManager final : public QV_Singleton<SDKManager>
{
public:
    // An analytics event; buffered by ServicesManager until analytics is ready.
    static void AddTrackingEvent(const std::string& name);
    // An attribution event with no values; logged as "af_sendEvent " + name.
    static void PushAttributionEvent(const std::string& name);

protected:
    void Awake() override;
    void OnEnable() override;

private:
    bool mStarted = false;
};

} // namespace QuorvexSDK
