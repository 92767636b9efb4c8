// What the advertising layer costs: a frame with the layer set up and idle against the same empty
// frame without it, and one advertisement event (a paid impression, or a whole rewarded show)
// through the layer.
#include "game/sdk/MediationManager.h"
#include "game/sdk/SDKManager.h"
#include "game/sdk/SdkServices.h"
#include "game/sdk/SdkTypes.h"
#include "game/sdk/ServicesManager.h"

#include "platform/ads/RecordingMediationService.h"
#include "platform/analytics/RecordingAnalyticsService.h"
#include "platform/attribution/RecordingAttributionService.h"
#include "platform/remoteconfig/RecordingRemoteConfigService.h"

#include "engine/content/Resources.h"
#include "engine/core/Clock.h"
#include "engine/core/Runtime.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/services/Log.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// A runtime on a manual clock, with the SDK layer on recording services when `withSdk` is true.
// Without it the constructor stops after registering the types and resetting the state, so the two
// frame benchmarks differ by the services, the managers and their start-up.
struct World
{
    // Owned by the runtime through the unique_ptr below; this raw pointer is kept only to advance
    // the time. It must stay declared before `runtime`, whose initialiser reads it.
    engine::ManualClock* clock = new engine::ManualClock();
    engine::Runtime runtime{std::unique_ptr<engine::Clock>(clock)};
    std::shared_ptr<platform::RecordingMediationService> mediation =
        std::make_shared<platform::RecordingMediationService>();
    std::shared_ptr<platform::RecordingAnalyticsService> analytics =
        std::make_shared<platform::RecordingAnalyticsService>();
    QuorvexSDK::MediationManager* manager = nullptr;

    explicit World(bool withSdk)
    {
        engine::Debug::SetConsoleEnabled(false);
        engine::PlayerPrefs::SetStore(nullptr);
        engine::Resources::SetContentRoot(TUMBLA_CONTENT_DIR);
        QuorvexSDK::RegisterSdkTypes();
        // The benchmarks share one process, so each World starts by clearing what an earlier one
        // may have left.
        QuorvexSDK::ResetSdkState();
        if (!withSdk)
            return;
        QuorvexSDK::SdkServices services;
        services.remoteConfig = std::make_shared<platform::RecordingRemoteConfigService>();
        services.analytics = analytics;
        services.attribution = std::make_shared<platform::RecordingAttributionService>();
        services.mediation = mediation;
        // Set before the first Instance() calls below, so the services are already in place when
        // the managers come up.
        QuorvexSDK::SdkServices::Set(services);
        QuorvexSDK::SDKManager::Instance();
        QuorvexSDK::ServicesManager::Instance();
        manager = QuorvexSDK::MediationManager::Instance();
        manager->INTERSTITIAL_ANDROID_ID = "bench-inter";
        manager->REWARDED_ANDROID_ID = "bench-rewarded";
        Frame();
        // The replies are triggered by hand here and at onInitialized(), with frames run in
        // between so the layer can act on each before the next step.
        analytics->answer(0);
        for (int i = 0; i < 4; ++i)
            Frame();
        manager->Init();
        mediation->onInitialized();
        Frame();
    }
    ~World()
    {
        // Runs while `runtime` is still alive, since members are destroyed only after this body.
        QuorvexSDK::ResetSdkState();
        QuorvexSDK::SdkServices::Set({});
    }

    void Frame()
    {
        clock->Advance(1.0 / 60.0);
        runtime.Frame();
    }
};

void BM_EmptyFrame(benchmark::State& state)
{
    World world(false);
    for (auto _ : state)
        world.Frame();
}
BENCHMARK(BM_EmptyFrame);

void BM_IdleFrameWithSdk(benchmark::State& state)
{
    World world(true);
    for (auto _ : state)
        world.Frame();
}
BENCHMARK(BM_IdleFrameWithSdk);

// No frame runs in the loop, so the figure covers only what happens inside Emit.
void BM_PaidImpression(benchmark::State& state)
{
    World world(true);
    for (auto _ : state) {
        world.mediation->Emit(platform::AdFormat::Banner, platform::AdEventKind::RevenuePaid, 0, 0.001);
        // The recorder's list would otherwise grow with the iteration count; emptying it past
        // 10000 entries bounds the memory.
        if (world.analytics->events.size() > 10000)
            world.analytics->events.clear();
    }
}
BENCHMARK(BM_PaidImpression);

// The timed loop includes one runtime frame per show, so compare it with the idle frame rather
// than with the paid impression.
void BM_RewardedShowEvents(benchmark::State& state)
{
    World world(true);
    int grants = 0;
    for (auto _ : state) {
        world.mediation->ready[static_cast<int>(platform::AdFormat::Rewarded)] = true;
        world.manager->ShowRewarded([&grants](bool ok) { grants += ok ? 1 : 0; });
        // Read after ShowRewarded, because the three events must carry the id of the show just
        // started.
        const int show = world.mediation->LastShowId();
        world.mediation->Emit(platform::AdFormat::Rewarded, platform::AdEventKind::Displayed, show);
        world.mediation->Emit(platform::AdFormat::Rewarded, platform::AdEventKind::RewardReceived, show);
        world.mediation->Emit(platform::AdFormat::Rewarded, platform::AdEventKind::Hidden, show);
        world.clock->Advance(6.0); // past the show's watchdog, so its routine ends with the show
        world.runtime.Frame();
        if (world.mediation->calls.size() > 10000)
            world.mediation->calls.clear();
    }
    benchmark::DoNotOptimize(grants);
}
BENCHMARK(BM_RewardedShowEvents);

} // namespace
