/*
 * Drives the app-open advertisement, the collapsible banner, the CheckQC switch and the PlayGate
 * with answers the test sends by hand. The fixture puts a recording ad network into the SDK's
 * services and points the loading-screen, scene-release and wall-clock hooks at its own members,
 * so a test decides when the SDK answers, when an ad loads and what time it is. An app-open test
 * goes through Init, the SDK's answer and the load's answer in that order, then sends events to
 * the fake ad and checks shows, releases and log lines.
 */
#include "SdkRig.h"

#include "engine/core/ObjectApi.h"
#include "game/core/PlayGate.h"
#include "game/sdk/AppOpenAdManager.h"
#include "game/sdk/CheckQC.h"
#include "game/sdk/CollapsibleBanner.h"
#include "game/sdk/LoadingScreenHooks.h"

#include "platform/adsnetwork/RecordingAdsNetworkService.h"

using QuorvexSDK::AppOpenAdManager;
using QuorvexSDK::CollapsibleBanner;
using QuorvexSDK::LoadingScreenHooks;
using Kind = platform::AdsNetworkEventKind;

namespace {

// An app-open advertisement whose events the test sends.
class FakeAppOpenAd final : public platform::AppOpenAd
{
public:
    bool CanShowAd() const override { return canShow; }
    void Show() override { ++shows; }
    void Destroy() override {}
    std::optional<platform::AdsNetworkResponseInfo> GetResponseInfo() const override { return info; }
    void SetListener(platform::AdsNetworkListener l) override { listener = std::move(l); }
    // The listener must have been set by now: calling an empty std::function throws.
    void Send(platform::AdsNetworkEvent e) { listener(e); }

    bool canShow = true;
    int shows = 0;
    // Empty until a test fills it, so by default a paid event finds no response info.
    std::optional<platform::AdsNetworkResponseInfo> info;
    platform::AdsNetworkListener listener;
};

class AdNetworkFormats : public SdkRig
{
protected:
    void SetUp() override
    {
        SdkRig::SetUp();
        UseServices();
        // Copies the services UseServices has just chosen and replaces the ad network alone;
        // starting from an empty SdkServices would drop the others.
        auto chosen = QuorvexSDK::SdkServices::Current();
        chosen.adsNetwork = network;
        QuorvexSDK::SdkServices::Set(chosen);
        // This hook and stopLoading share one flag, so when the manager ends loading it also sees
        // it as ended, and a test can end it by writing the flag.
        LoadingScreenHooks::isLoading = [this] { return loading; };
        LoadingScreenHooks::stopLoading = [this] { loading = false; };
        QuorvexSDK::ServicesManager::loadSceneImmediately = [this] { ++releases; };
        // Expiry is judged by this clock, which moves when a test adds to now; running the app
        // does not advance it.
        AppOpenAdManager::wallClock = [this] { return now; };
        engine::PlayerPrefs::SetInt("show_open_ads", 1);
        engine::PlayerPrefs::SetInt("hien_qc", 1);
        engine::PlayerPrefs::SetInt("show_open_ads_resume", 0);
    }
    void TearDown() override
    {
        // The gate's state is static, and the collapsible banner test ends with its pause still
        // held, which would otherwise carry over into later tests.
        PlayGate::Reset();
        SdkRig::TearDown();
    }

    // Init(true), the SDK answers, the load answers with `ad`.
    std::shared_ptr<FakeAppOpenAd> Load(AppOpenAdManager& appOpen)
    {
        appOpen.Init(true);
        network->pendingInit();
        auto ad = std::make_shared<FakeAppOpenAd>();
        // The second argument is the load's error; nullopt means the load succeeded.
        network->pendingLoad(ad, std::nullopt);
        return ad;
    }

    std::shared_ptr<platform::RecordingAdsNetworkService> network =
        std::make_shared<platform::RecordingAdsNetworkService>();
    bool loading = true;
    int releases = 0;
    AppOpenAdManager::WallClock::time_point now = AppOpenAdManager::WallClock::now();
};

} // namespace

TEST_F(AdNetworkFormats, AStartUpAdShowsOverTheLoadingScreenAndItsCloseReleasesOnce)
{
    auto* appOpen = AppOpenAdManager::Instance();
    auto ad = Load(*appOpen);
    // Nobody called ShowAppOpenAd: an ad that loads while the loading flag is still true shows by
    // itself.
    EXPECT_EQ(ad->shows, 1);
    ad->Send(platform::AdsNetworkEvent(Kind::Opened));
    // The flag falls through the stopLoading hook alone, so this proves the Opened event ended the
    // loading screen.
    EXPECT_FALSE(loading);
    EXPECT_TRUE(QuorvexSDK::MediationManager::IsSkipResumeAds);
    ad->Send(platform::AdsNetworkEvent(Kind::Closed));
    ad->Send(platform::AdsNetworkEvent(Kind::Closed)); // a second close is the network's fault
    EXPECT_EQ(releases, 1);
}

TEST_F(AdNetworkFormats, AnAdThatLoadsAfterLoadingHasFinishedIsNotShown)
{
    auto* appOpen = AppOpenAdManager::Instance();
    appOpen->Init(true);
    network->pendingInit();
    // Loading ends between the request and its answer, the one moment at which the manager must
    // drop an ad it asked for itself.
    loading = false;
    auto ad = std::make_shared<FakeAppOpenAd>();
    network->pendingLoad(ad, std::nullopt);
    EXPECT_EQ(ad->shows, 0);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, " AOA: Loading done, cancel AOA"));
    EXPECT_EQ(releases, 0); // nothing is loading: nothing to release
}

TEST_F(AdNetworkFormats, AResumeWithAnExpiredAdLoadsAFreshOneAndShowsNothing)
{
    auto* appOpen = AppOpenAdManager::Instance();
    auto first = Load(*appOpen);
    first->Send(platform::AdsNetworkEvent(Kind::Opened));
    first->Send(platform::AdsNetworkEvent(Kind::Closed));
    loading = false;
    // The next one loads, and is kept: it does not show on its own twice in a launch.
    appOpen->ShowAppOpenAd(true);
    // The resume call above found no ad ready and so requested one; this is the answer to that
    // request.
    auto second = std::make_shared<FakeAppOpenAd>();
    network->pendingLoad(second, std::nullopt);
    EXPECT_EQ(second->shows, 0);
    // One second past the limit, so the kept ad is too old although its canShow is still true.
    now += AppOpenAdManager::EXPIRY + std::chrono::seconds(1);
    // The list gains an entry for each load requested, so loads + 1 below means exactly one new
    // request.
    const size_t loads = network->appOpenUnits.size();
    appOpen->ShowAppOpenAd(true);
    EXPECT_EQ(second->shows, 0);
    EXPECT_EQ(network->appOpenUnits.size(), loads + 1);
    EXPECT_EQ(releases, 1); // only the start-up close released; a resume in the game never does
}

TEST_F(AdNetworkFormats, APaidEventWithoutResponseInfoIsLoggedAndReportsNothing)
{
    auto* appOpen = AppOpenAdManager::Instance();
    auto ad = Load(*appOpen);
    ad->Send(platform::AdsNetworkEvent(Kind::Opened));
    ad->Send(platform::AdsNetworkEvent::Paid(1500, "USD"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "log ad impression app open ad error"));
    EXPECT_EQ(appOpen->PendingImpressions(), 0);
}

TEST_F(AdNetworkFormats, ImpressionsWaitingForAnalyticsAreBounded)
{
    auto* appOpen = AppOpenAdManager::Instance();
    auto ad = Load(*appOpen);
    ad->info = platform::AdsNetworkResponseInfo{"r", "source-1", "SimNetwork"};
    // Five more than the cap: the extra impressions must not raise the count above MAX_PENDING.
    for (int i = 0; i < QuorvexSDK::AdNetworkImpression::MAX_PENDING + 5; ++i)
        ad->Send(platform::AdsNetworkEvent::Paid(1500, "USD"));
    EXPECT_EQ(appOpen->PendingImpressions(), QuorvexSDK::AdNetworkImpression::MAX_PENDING);
    // Retries double up to 64 s apart and no further, then go out once analytics is ready.
    app.RunSeconds(260.0);
    // 260 s is enough to tell a cap from plain doubling. Counted from 2 s, the waits
    // 2+4+8+16+32+64 end after 126 s, and without the cap a 128 s wait would be logged then.
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "retried in 64 s"));
    EXPECT_FALSE(log.Contains(engine::LogLevel::Info, "retried in 128 s"));
    QuorvexSDK::ServicesManager::IsReady = true;
    // Just over the longest wait of 64 s, so at least one retry falls after analytics became
    // ready, wherever in a wait the flag was set.
    app.RunSeconds(65.0);
    EXPECT_EQ(appOpen->PendingImpressions(), 0);
    EXPECT_EQ(std::count(analytics->events.begin(), analytics->events.end(), "ad_impression"),
              QuorvexSDK::AdNetworkImpression::MAX_PENDING);
}

TEST_F(AdNetworkFormats, ACollapsibleRequestBlocksRequestsForItsCoolDownInRealTimeEvenPaused)
{
    engine::PlayerPrefs::SetInt("time_reload_collap_ad", 30);
    auto* banner = CollapsibleBanner::Instance();
    banner->ReloadBanner(true);
    EXPECT_EQ(network->BannerRequests(), 0u); // not chosen by mediation yet
    // The refused request above must not have started the cool-down, or the request after this
    // call would be blocked as well.
    banner->SetLoad();
    banner->ReloadBanner(true);
    ASSERT_EQ(network->BannerRequests(), 1u);
    EXPECT_EQ(network->banners[0]->requests[0].at("collapsible"), "bottom");
    // A pause sets the time scale to 0, so a cool-down counted in game time would never run out
    // here.
    PlayGate::Pause("test", true);
    app.RunSeconds(29.5);
    // 29.5 of the 30 s have passed, so this is refused; one second later, at 30.5 s, the same call
    // goes through.
    banner->ReloadBanner(false);
    EXPECT_EQ(network->BannerRequests(), 1u);
    app.RunSeconds(1.0);
    banner->ReloadBanner(false);
    EXPECT_EQ(network->BannerRequests(), 2u);
    // The second request goes out on the same banner object, and with false it carries no
    // collapsible entry.
    EXPECT_FALSE(network->banners[0]->requests[1].count("collapsible"));
}

TEST(PlayGateTest, EachOwnerClearsOnlyItsOwnReasonAndTheLastPauseRestoresTime)
{
    PlayGate::Reset();
    engine::Time::timeScale = 1.0f;
    PlayGate::Block("offline", true);
    PlayGate::Pause("popup", true);
    EXPECT_EQ(engine::Time::timeScale, 0.0f);
    PlayGate::Block("offline", false);
    // Clearing "offline" must leave "popup" in place: play resumes when the last reason is gone,
    // not when any one is cleared.
    EXPECT_FALSE(PlayGate::CanPlay()); // the popup still holds play
    EXPECT_EQ(PlayGate::Reasons(), "popup");
    PlayGate::Pause("popup", false);
    EXPECT_TRUE(PlayGate::CanPlay());
    EXPECT_EQ(engine::Time::timeScale, 1.0f);
    PlayGate::Reset();
}

TEST_F(AdNetworkFormats, CheckQCSeedsTheMasterSwitchOncePerInstallAndActsOnTheFirstAnswerOnly)
{
    // SetUp stored hien_qc as 1, which has to go for this to look like a new install.
    engine::PlayerPrefs::DeleteAll();
    auto seed = [](bool enable) {
        auto& object = engine::GameObject::Create("CheckQC");
        // Kept inactive while the component is added, so that _isEnableQC is set before the
        // component wakes on SetActive(true).
        object.SetActive(false);
        object.AddComponent<QuorvexSDK::CheckQC>()._isEnableQC = enable;
        object.SetActive(true);
        return &object;
    };
    engine::GameObject* first = seed(false);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("hien_qc", -1), 0);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("remote_check_qc", 0), 1);
    // Destroying the first object and running a frame, with PlayerPrefs kept, stands for a second
    // launch of the same install.
    engine::Destroy(first);
    app.RunFrames(1);
    seed(true);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("hien_qc", -1), 0); // seeded once: the next launch keeps it
    QuorvexSDK::ServicesManager::OnRemoteConfigFetched.Raise(2);
    QuorvexSDK::ServicesManager::OnRemoteConfigFetched.Raise(2);
    // Two raises must leave one entry; the size is asserted first because the next line indexes
    // it.
    ASSERT_EQ(trace.Of("check_qc").size(), 1u);
    EXPECT_EQ(trace.Of("check_qc")[0]["state"], 2);
    EXPECT_TRUE(QuorvexSDK::MediationManager::IsInit); // no consent step here: mediation at once
}
