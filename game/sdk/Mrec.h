#pragma once

#include "platform/ads/AdEvent.h"
#include "platform/ads/MediationService.h"

#include "engine/core/MonoBehaviour.h"

#include <string>

namespace QuorvexSDK {

// The medium rectangle: only with "show_mrec_MAX" and "hien_qc", and only in front of the Tumbla
// win and lose screens. Traced: "ad_mrec" {show}.
class Mrec final : public engine::MonoBehaviour
{
public:
    void Setup(const std::string& adUnitId, platform::AdViewPosition position);
    // Shows or hides; with `isCache` the wish is remembered (cacheShow) for ResumeMrec.
    void ShowMrec(bool isEnable, bool isCache);
    void OnAdEvent(const platform::AdEvent& event);
    bool IsShow() const { return cacheShow; }

    std::string _mrecAdUnitId = "YOUR_ANDROID_AD_UNIT_ID";
    bool cacheShow = false;

private:
    bool _isInit = false;
};

} // namespace QuorvexSDK
