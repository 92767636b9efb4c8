#pragma once

#include "platform/ads/AdEvent.h"
#include "platform/ads/MediationService.h"

#include "engine/core/MonoBehaviour.h"

#include <string>

namespace QuorvexSDK {

// The mediation banner: created hidden at set-up, shown while wanted and "hien_qc" is on.
// Traced: "ad_banner" {show}.
class Banner final : public engine::MonoBehaviour
{
public:
    void Setup(const std::string& adUnitId, bool isAdaptive, platform::AdViewPosition position);
    // Nothing is shown before set-up.
    void ShowBanner(bool isEnable);
    void OnAdEvent(const platform::AdEvent& event);
    bool IsInitialized() const { return _isInit; }

    std::string _bannerAdUnitId;

private:
    bool _isInit = false;
};

} // namespace QuorvexSDK
