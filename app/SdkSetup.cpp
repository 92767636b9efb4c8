/*
 * Sets up the advertising and analytics layer of a run. The command-line options select a
 * simulation file and a remote-config address; StartSdk turns them into service objects, hands
 * those to SdkServices, and leaves a scene-loaded callback that later creates the game objects
 * using them. Because the services are set before the callback is registered, the objects it
 * creates find them in place. The script player's hooks, the callback and the overlay hold weak
 * pointers, so none of them keeps a simulated service alive. AddSdkOptions has to run before the
 * command line is parsed, StartSdk after it.
 */
#include "app/SdkSetup.h"

#include "app/ScriptPlayer.h"
#include "app/SdkOverlay.h"
#include "app/SdkSim.h"

#include "game/sdk/AppOpenAdManager.h"
#include "game/sdk/CheckQC.h"
#include "game/sdk/CollapsibleBanner.h"
#include "game/sdk/ConsentManager.h"
#include "game/sdk/InAppReview.h"
#include "game/sdk/MediationManager.h"
#include "game/sdk/SDKManager.h"
#include "game/sdk/SdkServices.h"
#include "game/sdk/SdkTypes.h"
#include "game/sdk/ServicesManager.h"

#include "platform/ads/SimulatedMediationService.h"
#include "platform/adsnetwork/SimulatedAdsNetworkService.h"
#include "platform/analytics/EventLogFile.h"
#include "platform/attribution/SimulatedAttributionService.h"
#include "platform/remoteconfig/HttpRemoteConfigService.h"
#include "platform/store/SimulatedStoreService.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/render/RenderSystem.h"
#include "engine/scenes/SceneManager.h"
#include "engine/services/Application.h"
#include "engine/services/Log.h"

#include <CLI/CLI.hpp>

#include <cstdlib>
#include <filesystem>

namespace app {

namespace {

// The desktop's unit ids: the simulated mediation fills any non-empty one.
void SetDesktopUnitIds(QuorvexSDK::MediationManager& mediation)
{
    mediation.SDK_KEY = "desktop-sim-key";
    // Both platforms get the same text, so whichever of the two ids is read is non-empty.
    mediation.INTERSTITIAL_ANDROID_ID = mediation.INTERSTITIAL_IOS_ID = "desktop-interstitial";
    mediation.REWARDED_ANDROID_ID = mediation.REWARDED_IOS_ID = "desktop-rewarded";
    mediation.BANNER_ANDROID_ID = mediation.BANNER_IOS_ID = "desktop-banner";
    mediation.MREC_ANDROID_ID = mediation.MREC_IOS_ID = "desktop-mrec";
}

// The start-up chain: the first remote-config answer lets CheckQC start the consent step, whose
// completion starts mediation; the start-up decision then shows the app-open advertisement or
// releases the loading screen. The loading scene carries CheckQC, the consent step and the
// app-open manager; a run that starts elsewhere gets them here.
void CreateSdkObjects()
{
    using namespace QuorvexSDK;
    ConnectAdNetwork();
    SDKManager::Instance();
    ServicesManager::Instance();
    // The ids go in before ConsentManager and CheckQC are created, as those two drive the chain
    // that starts mediation.
    SetDesktopUnitIds(*MediationManager::Instance());
    // An instance the scene brought along is kept; a second one is never added beside it.
    if (!ConsentManager::Instance)
        engine::GameObject::Create("ConsentManager").AddComponent<ConsentManager>();
    if (!CheckQC::Instance)
        engine::GameObject::Create("CheckQC").AddComponent<CheckQC>();
    // An id already set is kept. AndroidUnitID alone decides for both: when it is empty, IOSUnitID
    // is overwritten too.
    if (auto* appOpen = AppOpenAdManager::Instance(); appOpen && appOpen->AndroidUnitID.empty())
        appOpen->AndroidUnitID = appOpen->IOSUnitID = "desktop-app-open";
    if (auto* banner = CollapsibleBanner::Instance(); banner && banner->ANDROID_AD_UNIT_ID.empty())
        banner->ANDROID_AD_UNIT_ID = "desktop-collapsible-banner";
}

} // namespace

// CLI11 keeps references to the fields and writes them while parsing, so `options` must outlive
// the parse.
void AddSdkOptions(CLI::App& cli, SdkOptions& options)
{
    // ExistingFile turns a missing path into a parse error, before SdkSim::Load tries to open it.
    cli.add_option("--sdk-sim", options.simPath,
                   "A JSON file scripting the simulated ad, analytics, consent and review services (README)")
        ->check(CLI::ExistingFile);
    cli.add_option("--remote-config-url", options.remoteConfigUrl,
                   "Fetch the remote configuration from this http:// address (default: $TUMBLA_REMOTE_CONFIG_URL, "
                   "else none: stored values and defaults)");
}

std::string RemoteConfigUrl(const SdkOptions& options)
{
    // An option given as empty text counts as not given, so the environment is asked next.
    if (!options.remoteConfigUrl.empty())
        return options.remoteConfigUrl;
    // getenv returns null for an unset variable, and a std::string must not be built from null;
    // unset and empty both end as "".
    const char* env = std::getenv("TUMBLA_REMOTE_CONFIG_URL");
    return env ? env : "";
}

bool StartSdk(const SdkOptions& options, const std::string& dataDir)
{
    // Without --sdk-sim each section keeps its default configuration. A bad file returns here,
    // before any state, service or hook has been changed.
    SdkSim sim;
    if (!options.simPath.empty()) {
        std::string error;
        auto loaded = SdkSim::Load(options.simPath, error);
        if (!loaded) {
            engine::Debug::LogError(error);
            return false;
        }
        sim = std::move(*loaded);
    }
    QuorvexSDK::RegisterSdkTypes();
    QuorvexSDK::ResetSdkState();
    if (sim.offline)
        engine::Application::internetReachability = engine::NetworkReachability::NotReachable;

    // Analytics and attribution share this one log object, so both are given the same
    // events.jsonl.
    auto eventLog =
        std::make_shared<platform::EventLogFile>((std::filesystem::path(dataDir) / "events.jsonl").string());
    // The locals keep the concrete types, which the hooks and the overlay need after `services`
    // has been moved away.
    auto mediation = std::make_shared<platform::SimulatedMediationService>(std::move(sim.mediation));
    auto consent = std::make_shared<platform::SimulatedConsentService>(sim.consent);
    auto review = std::make_shared<platform::SimulatedReviewService>(sim.review);
    QuorvexSDK::SdkServices services;
    services.remoteConfig = std::make_shared<platform::HttpRemoteConfigService>(RemoteConfigUrl(options));
    services.analytics = std::make_shared<platform::SimulatedAnalyticsService>(sim.analytics, eventLog);
    services.attribution = std::make_shared<platform::SimulatedAttributionService>(eventLog);
    services.mediation = mediation;
    services.consent = consent;
    services.review = review;
    services.store = std::make_shared<platform::SimulatedStoreService>();
    auto adsNetwork = std::make_shared<platform::SimulatedAdsNetworkService>(std::move(sim.adsNetwork));
    services.adsNetwork = adsNetwork;
    QuorvexSDK::SdkServices::Set(std::move(services));

    // Once the service is gone, lock() gives null and the hook answers false.
    ScriptPlayer::closeAd = [weak = std::weak_ptr(mediation)] {
        auto service = weak.lock();
        return service && service->CloseCard();
    };
    ScriptPlayer::answerConsent = [weak = std::weak_ptr(consent)](bool accept) {
        auto service = weak.lock();
        return service && service->Answer(accept);
    };
    // The layer's objects join the first scene that loads and outlive it.
    static int loaded = 0;
    static bool created = false;
    // The statics outlive a call: a second StartSdk removes the callback of the first and clears
    // `created`, so its own objects are made at the next scene load.
    engine::SceneManager::RemoveCallback(loaded);
    created = false;
    loaded = engine::SceneManager::AddSceneLoaded(
        [mediation = std::weak_ptr(mediation), consent = std::weak_ptr(consent), review = std::weak_ptr(review),
         adsNetwork = std::weak_ptr(adsNetwork)](const engine::Scene&, engine::LoadSceneMode) {
            if (created)
                return;
            // Set before the objects are made, so a scene load set off while creating them cannot
            // enter here again.
            created = true;
            CreateSdkObjects();
            auto& runtime = engine::Runtime::Current();
            auto& overlay = runtime.AddSystem<SdkOverlay>(mediation, consent, review, adsNetwork);
            // Without a RenderSystem the overlay is still a system of the runtime, but is not
            // registered for drawing.
            if (auto* render = runtime.GetSystem<engine::RenderSystem>())
                render->AddOverlay(overlay);
        });
    return true;
}

} // namespace app
