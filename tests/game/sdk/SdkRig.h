/*
 * Shared fixture that builds the ad layer on fake services and steps it by hand. Control goes from
 * UseServices, which chooses the services, to Start, which creates the layer's objects, and then
 * to StartMediation, which answers analytics and initialises mediation. A test scripts its fakes
 * before the step that uses them, then runs frames and reads the fakes, the trace and the log. The
 * engine and SDK settings are static, so SetUp and TearDown put them back around each test.
 */
#pragma once

#include "game/sdk/ConsentManager.h"
#include "game/sdk/MediationManager.h"
#include "game/sdk/SDKManager.h"
#include "game/sdk/SdkServices.h"
#include "game/sdk/SdkTypes.h"
#include "game/sdk/ServicesManager.h"

#include "platform/ads/SimulatedMediationService.h"
#include "platform/analytics/RecordingAnalyticsService.h"
#include "platform/attribution/RecordingAttributionService.h"
#include "platform/remoteconfig/RecordingRemoteConfigService.h"

#include "support/HeadlessApp.h"
#include "support/TraceRecorder.h"

#include "engine/content/Resources.h"
#include "engine/core/Time.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/services/Application.h"
#include "engine/services/Log.h"
#include "engine/services/MainThread.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <thread>

// The advertising layer on a manual clock over the real defaults asset: recording analytics,
// attribution and remote config, and a simulated mediation scripted per test. Start() creates the
// layer's objects; StartMediation() also runs mediation's start as consent would.
class SdkRig : public ::testing::Test
{
protected:
    void SetUp() override
    {
        engine::PlayerPrefs::SetStore(nullptr);
        engine::Resources::SetContentRoot(TUMBLA_CONTENT_DIR);
        engine::Application::internetReachability = engine::NetworkReachability::ReachableViaLocalAreaNetwork;
        QuorvexSDK::RegisterSdkTypes();
        QuorvexSDK::ResetSdkState();
        // Repeated until empty, because a drained callback may post another. Work left by an
        // earlier test would otherwise run inside this one.
        while (engine::MainThread::Pending() > 0)
            engine::MainThread::Drain();
    }

    void TearDown() override
    {
        QuorvexSDK::ResetSdkState();
        QuorvexSDK::SdkServices::Set({});
        engine::Time::timeScale = 1.0f;
        engine::Application::internetReachability = engine::NetworkReachability::ReachableViaLocalAreaNetwork;
        engine::Resources::UnloadAll();
    }

    // Chooses the services; `mediationConfig` scripts the simulated mediation.
    void UseServices(platform::SimMediationConfig mediationConfig = {})
    {
        mediation = std::make_shared<platform::SimulatedMediationService>(std::move(mediationConfig));
        QuorvexSDK::SdkServices chosen;
        chosen.remoteConfig = remote;
        chosen.analytics = analytics;
        chosen.attribution = attribution;
        chosen.mediation = mediation;
        QuorvexSDK::SdkServices::Set(chosen);
    }

    // Chooses services only when no mediation is set. After UseServices() the config passed here
    // is therefore ignored, and a test that starts the layer again resets `mediation` first to get
    // a new script.
    void Start(platform::SimMediationConfig mediationConfig = {})
    {
        if (!mediation)
            UseServices(std::move(mediationConfig));
        QuorvexSDK::SDKManager::Instance();
        services = QuorvexSDK::ServicesManager::Instance();
        manager = QuorvexSDK::MediationManager::Instance();
        // The ids are set between creating the manager and its Init(), which StartMediation calls
        // later.
        manager->INTERSTITIAL_ANDROID_ID = "test-inter";
        manager->REWARDED_ANDROID_ID = "test-rewarded";
        manager->BANNER_ANDROID_ID = "test-banner";
        manager->MREC_ANDROID_ID = "test-mrec";
    }

    // Analytics ready, remote values applied, mediation set up, both full-screen formats loaded.
    void StartMediation(platform::SimMediationConfig mediationConfig = {})
    {
        Start(std::move(mediationConfig));
        app.RunFrames(2);
        // The callback is empty until the layer has started analytics, which takes the frames
        // above. A failed ASSERT leaves only this helper, not the calling test.
        ASSERT_TRUE(analytics->answer);
        analytics->answer(0);
        app.RunFrames(5);
        manager->Init();
        app.RunSeconds(1.5);
        engine::PlayerPrefs::SetInt("start_game", 1);
    }

    // Frames until `done` holds or `wallSeconds` of real time pass (for worker-thread answers).
    bool RunUntil(const std::function<bool()>& done, double wallSeconds = 3.0)
    {
        // Real time is needed here because the app's clock is manual and says nothing of a worker
        // thread's progress. The condition is tested before the deadline, so one that already
        // holds returns true without running a frame.
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(wallSeconds);
        while (!done()) {
            if (std::chrono::steady_clock::now() > end)
                return false;
            app.RunFrames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }

    // Declared first and so destroyed last: the trace, the log and the fixture's hold on the
    // services go before the app does.
    testing_support::HeadlessApp app;
    testing_support::TraceRecorder trace;
    engine::LogCapture log;
    // The recording services exist from construction, so a test can set server values or a fault
    // on them before Start().
    std::shared_ptr<platform::RecordingRemoteConfigService> remote =
        std::make_shared<platform::RecordingRemoteConfigService>();
    std::shared_ptr<platform::RecordingAnalyticsService> analytics =
        std::make_shared<platform::RecordingAnalyticsService>();
    std::shared_ptr<platform::RecordingAttributionService> attribution =
        std::make_shared<platform::RecordingAttributionService>();
    std::shared_ptr<platform::SimulatedMediationService> mediation;
    // Not owned: these point at components of engine objects, are null until Start() and go stale
    // once the object is destroyed, until the next Start() sets them again.
    QuorvexSDK::ServicesManager* services = nullptr;
    QuorvexSDK::MediationManager* manager = nullptr;
};
