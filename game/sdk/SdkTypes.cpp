/*
 * Describes the layer's components to the content registry, wires the ad network's callbacks and
 * wipes class-wide state for a fresh runtime. Registration outlives a wipe but the app-open start
 * slot does not, so ConnectAdNetwork has to run again after ResetSdkState. Loading the defaults
 * asset depends on registration, which is why its readers call RegisterSdkTypes themselves first.
 */
#include "game/sdk/SdkTypes.h"

#include "game/sdk/AppOpenAdManager.h"
#include "game/sdk/CheckQC.h"
#include "game/sdk/CollapsibleBanner.h"
#include "game/sdk/ConsentManager.h"
#include "game/sdk/FullScreenAd.h"
#include "game/sdk/InAppReview.h"
#include "game/sdk/LoadingScreenHooks.h"
#include "game/sdk/MediationManager.h"
#include "game/sdk/QV_Data.h"
#include "game/sdk/QV_RemoteConfig.h"
#include "game/sdk/SDKManager.h"
#include "game/sdk/ScreenManagerHooks.h"
#include "game/sdk/ServicesManager.h"

#include "engine/reflect/TypeRegistry.h"

namespace QuorvexSDK {

void RegisterSdkTypes()
{
    static bool registered = false;
    if (registered)
        return;
    // Set before the work, so a nested call returns at once.
    registered = true;
    using engine::TypeRegistry;
    TypeRegistry::RegisterEnum<DATA_TYPE>(
        "DATA_TYPE", {{"NUMBER", DATA_TYPE::NUMBER}, {"BOOLEAN", DATA_TYPE::BOOLEAN}, {"STRING", DATA_TYPE::STRING}});
    TypeRegistry::Register<QV_RemoteConfig>("QV_RemoteConfig").Field("_data", &QV_RemoteConfig::_data);
    TypeRegistry::Register<ServicesManager>("ServicesManager");
    TypeRegistry::Register<SDKManager>("SDKManager");
    // A quoted name is independent of the C++ member: the member can be renamed without touching
    // content as long as the string stays the same.
    TypeRegistry::Register<MediationManager>("MediationManager")
        .Field("SDK_KEY", &MediationManager::SDK_KEY)
        .Field("_isDebug", &MediationManager::_isDebug)
        .Field("INTERSTITIAL_ANDROID_ID", &MediationManager::INTERSTITIAL_ANDROID_ID)
        .Field("INTERSTITIAL_IOS_ID", &MediationManager::INTERSTITIAL_IOS_ID)
        .Field("REWARDED_ANDROID_ID", &MediationManager::REWARDED_ANDROID_ID)
        .Field("REWARDED_IOS_ID", &MediationManager::REWARDED_IOS_ID)
        .Field("BANNER_ANDROID_ID", &MediationManager::BANNER_ANDROID_ID)
        .Field("BANNER_IOS_ID", &MediationManager::BANNER_IOS_ID)
        .Field("MREC_ANDROID_ID", &MediationManager::MREC_ANDROID_ID)
        .Field("MREC_IOS_ID", &MediationManager::MREC_IOS_ID)
        .Field("_isAdaptiveBanner", &MediationManager::_isAdaptiveBanner)
        .Field("adPlatformName", &MediationManager::adPlatformName);
    TypeRegistry::Register<ConsentManager>("ConsentManager")
        .Field("_isDebug", &ConsentManager::_isDebug)
        .Field("_testDeviceIds", &ConsentManager::_testDeviceIds);
    TypeRegistry::Register<AppOpenAdManager>("AppOpenAdManager")
        .Field("AndroidUnitID", &AppOpenAdManager::AndroidUnitID)
        .Field("IOSUnitID", &AppOpenAdManager::IOSUnitID)
        .Field("adPlatformName", &AppOpenAdManager::adPlatformName);
    TypeRegistry::Register<CheckQC>("CheckQC").Field("_isEnableQC", &CheckQC::_isEnableQC);
    TypeRegistry::Register<CollapsibleBanner>("CollapsibleBanner")
        .Field("ANDROID_AD_UNIT_ID", &CollapsibleBanner::ANDROID_AD_UNIT_ID)
        .Field("isAuto", &CollapsibleBanner::isAuto)
        .Field("IsDebug", &CollapsibleBanner::IsDebug)
        .Field("adPlatformName", &CollapsibleBanner::adPlatformName);
    TypeRegistry::Register<InAppReview>("InAppReview")
        .Field("storeScheme", &InAppReview::storeScheme)
        .Field("storeHost", &InAppReview::storeHost);
}

void ResetSdkState()
{
    // Also empties initAppOpenAd and loadSceneImmediately, along with both subscriber lists.
    ServicesManager::ResetStatics();
    MediationManager::ResetStatics();
    SDKManager::Reset();
    InAppReview::Reset();
    ConsentManager::Instance = nullptr;
    CheckQC::Instance = nullptr;
    AppOpenAdManager::Reset();
    AppOpenAdManager::wallClock = nullptr;
    CollapsibleBanner::Reset();
    LoadingScreenHooks::Clear();
    ScreenManagerHooks::Clear();
    FullScreenAd::ResetCounters();
    // Drops the cached defaults, so the next read without a manager loads the asset again and can
    // warn again.
    QV_Data::ResetFallback();
}

void ConnectAdNetwork()
{
    // The instance is looked up when the slot is called, not while wiring, so connecting creates
    // no manager, and a null instance turns the call into a no-op. Connecting twice simply
    // replaces the earlier lambdas.
    ServicesManager::initAppOpenAd = [](bool isLoadAOA) {
        if (auto* manager = AppOpenAdManager::Instance())
            manager->Init(isLoadAOA);
    };
    MediationManager::showAppOpenAd = [](bool isResume) {
        if (auto* manager = AppOpenAdManager::Instance())
            manager->ShowAppOpenAd(isResume);
    };
    MediationManager::useCollapsibleBanner = [] {
        if (auto* banner = CollapsibleBanner::Instance())
            banner->SetLoad();
    };
}

} // namespace QuorvexSDK
