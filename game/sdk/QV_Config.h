/*
 * Holds compile-time constants for the layer: version details, remote-configuration keys,
 * attribution event names and preference keys. Texts used as keys or event names are matched
 * literally, so editing one changes what is looked up or reported.
 */
#pragma once

namespace QuorvexSDK {

// The layer's version and the names it sends or stores.
struct QV_Config
{
    static constexpr const char* VERSION_NAME = "1.1.10";
    static constexpr int VERSION_CODE = 10;
    static constexpr const char* EXTERNAL_DEPENDENCY_VERSION = "1.2.175";
    static constexpr const char* RELEASE_DATE = "17:00 09/08/2024 GMT+7";

    // When passed to QV_Data, a key has to equal a row's VariableName exactly, including case.
    static constexpr const char* REMOTE_ADS_INTER_TIME = "ads_interval";
    static constexpr const char* REMOTE_RESUME_ADS = "resume_ads";
    static constexpr const char* REMOTE_RATING_POPUP = "rating_popup";
    static constexpr const char* REMOTE_RATING_LOCATION = "rating_location";

    static constexpr const char* ATTR_INTER_ELIGIBLE = "af_inters_ad_eligible";
    static constexpr const char* ATTR_INTER_API_CALLED = "af_inters_api_called";
    static constexpr const char* ATTR_INTER_DISPLAYED = "af_inters_displayed";
    static constexpr const char* ATTR_REWARD_ELIGIBLE = "af_rewarded_ad_eligible";
    static constexpr const char* ATTR_REWARD_API_CALLED = "af_rewarded_api_called";
    static constexpr const char* ATTR_REWARD_DISPLAYED = "af_rewarded_ad_displayed";
    static constexpr const char* ATTR_INTER_DISPLAYED_TIMES = "af_inters_displayed_times";

    static constexpr const char* QV_MEDIATION_INTERGRATED = "QV_MEDIATION_INTERGRATED";
    static constexpr const char* QV_MEDIATION_APS_INTERGRATED = "QV_MEDIATION_APS_INTERGRATED";
    // QV_Data saves its flag under this text, so renaming it would leave saved values behind and
    // read the default of 1.
    static constexpr const char* MEDIATION_ENABLE_AD = "mediation_enable_ad";
};

} // namespace QuorvexSDK
