/*
 * Runs the whole application start in this process, from the loading scene into the game, and
 * checks how ads, consent, remote configuration and the network state affect it. The fixture hands
 * app::RunSession a manual clock and a frame loop of its own, so seconds are simulated and the
 * test can step in after any frame. Remote configuration is replaced by a double that holds
 * fetches back until they are answered. What happened is read from recorded trace events: their
 * steps, frames and times. Tests with several runs clear the recorder and delete the data folder
 * in between.
 */
#include "app/RunSession.h"

#include "game/core/PlayGate.h"
#include "game/sdk/AppOpenAdManager.h"
#include "game/sdk/SdkServices.h"

#include "game/tumbla/screens/SystemCheck.h"

#include "platform/remoteconfig/RecordingRemoteConfigService.h"

#include "support/TraceRecorder.h"

#include "engine/core/Clock.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/RenderSystem.h"
#include "engine/scenes/SceneManager.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

// The recording remote configuration, whose fetches wait until the test lets them through.
class HeldRemoteConfig final : public platform::RemoteConfigService
{
public:
    void SetDefaults(const std::map<std::string, std::string>& d) override { inner.SetDefaults(d); }
    // Only the callback is kept. The inner service hears of the fetch when Answer passes it on, so
    // the game sees a request that is still open.
    void Fetch(std::function<void(bool)> done) override { waiting.push_back(std::move(done)); }
    platform::FetchInfo Info() const override { return inner.Info(); }
    void Activate(std::function<void()> done) override { inner.Activate(std::move(done)); }
    std::optional<std::string> GetValue(std::string_view key) const override { return inner.GetValue(key); }

    // Answers the fetches waiting now, faulted or with `inner.serverValues`.
    void Answer(bool faulted)
    {
        inner.faulted = faulted;
        // The list is taken out before any callback runs. A callback may fetch again at once, and
        // that new request then waits for the next Answer instead of growing the list being
        // walked.
        auto now = std::move(waiting);
        waiting.clear();
        for (auto& done : now)
            inner.Fetch(std::move(done));
    }
    bool Waiting() const { return !waiting.empty(); }

    platform::RecordingRemoteConfigService inner;
    std::vector<std::function<void(bool)>> waiting;
};

// A whole headless run in this process, from the build list's first scene, on a fresh store and
// the --sdk-sim file the test writes; the remote configuration is the test's.
class StartupFlow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        dir = fs::temp_directory_path() / ("tumbla-flow-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir);
        options.headless = true;
        options.dataDir = (dir / "data").string();
        // The starting point has the ad switches on; a test turns off the one it is about before
        // calling Run.
        remote->inner.serverValues = {{"hien_qc", "true"},
                                      {"show_open_ads", "true"},
                                      {"show_open_ads_first_open", "true"},
                                      {"show_open_ads_resume", "true"},
                                      {"resume_ads", "true"}};
    }
    void TearDown() override { fs::remove_all(dir); }

    void Sim(const std::string& json)
    {
        // The simulation file is named in the options only when a test calls this; otherwise the
        // run keeps the default path. A second call overwrites the file for the next run.
        options.sdk.simPath = (dir / "sim.json").string();
        std::ofstream(options.sdk.simPath) << json;
    }

    // Runs `seconds` of game frames; `each(runtime, seconds so far)` after every frame; the
    // fetches are answered at once unless the test answers them itself.
    void Run(double seconds, const std::function<void(engine::Runtime&, double)>& each = {})
    {
        auto clock = std::make_unique<engine::ManualClock>();
        // Ownership of the clock goes to the session, so this plain pointer may be used only
        // inside the callback, while the session is alive.
        engine::ManualClock* manual = clock.get();
        const int code = app::RunSession(options, std::move(clock), [&](engine::Runtime& runtime, long long& frames) {
            // The current services are copied, one member is exchanged and the set is put back. It
            // has to happen before the first frame, so that the first fetch already reaches the
            // double.
            auto services = QuorvexSDK::SdkServices::Current();
            services.remoteConfig = remote;
            QuorvexSDK::SdkServices::Set(services);
            // Written inside the session and ahead of the first frame, so the start-up code finds
            // these values as if an earlier launch had stored them.
            for (const auto& [key, value] : prefs)
                engine::PlayerPrefs::SetInt(key, value);
            runtime.GetOrAddSystem<engine::RenderSystem>().SetDrawOnDemand(true);
            // Sixty frames make a second: Run(8) is 480 frames, however long they really take.
            const long long total = static_cast<long long>(seconds * 60.0);
            // The counter belongs to the session and is passed by reference, so the loop must keep
            // it up to date. A quit request ends the loop early.
            for (; frames < total && !runtime.QuitRequested(); ++frames) {
                // The clock moves first, so that the frame that follows sees one sixtieth of a
                // second go by.
                manual->Advance(1.0 / 60.0);
                runtime.Frame();
                // Answered after the frame that asked, never within the call to Fetch itself.
                if (autoAnswer && remote->Waiting())
                    remote->Answer(false);
                // The counter has not been raised yet, hence the plus one: after the first frame
                // the test is told 1/60, after the 120th exactly 2.0.
                if (each)
                    each(runtime, static_cast<double>(frames + 1) / 60.0);
            }
            return 0;
        });
        // A failed assertion leaves only this helper; the calling test goes on with its own
        // checks.
        ASSERT_EQ(code, 0);
    }

    std::vector<nlohmann::json> Steps(const std::string& type, const std::string& step) const
    {
        std::vector<nlohmann::json> out;
        // An event without a step reads as an empty string and so does not match a named step.
        for (const auto& e : trace.Of(type))
            if (e.value("step", "") == step)
                out.push_back(e);
        return out;
    }
    std::vector<std::string> Scenes() const
    {
        std::vector<std::string> names;
        for (const auto& e : trace.Of("scene_load"))
            names.push_back(e["scene"]);
        return names;
    }
    bool Logged(const std::string& text) const
    {
        for (const auto& e : trace.Of("log"))
            if (e.value("message", "").find(text) != std::string::npos)
                return true;
        return false;
    }

    fs::path dir;
    app::RunOptions options;
    // Shared with the services of the session, and the same object across several runs of one
    // test, so changed server values stay changed.
    std::shared_ptr<HeldRemoteConfig> remote = std::make_shared<HeldRemoteConfig>();
    std::map<std::string, int> prefs;
    bool autoAnswer = true;
    testing_support::TraceRecorder trace;
};

} // namespace

TEST_F(StartupFlow, TheAppOpenAdShowsOverTheBarAndItsCloseActivatesTheGame)
{
    Run(8);
    ASSERT_EQ(Steps("app_open", "opened").size(), 1u);
    ASSERT_EQ(Steps("app_open", "closed").size(), 1u);
    ASSERT_EQ(Steps("loading", "release").size(), 1u);
    // Released by the close, not before it; no fallback.
    EXPECT_GE(Steps("loading", "release")[0]["frame"], Steps("app_open", "closed")[0]["frame"]);
    EXPECT_TRUE(Steps("loading", "fallback").empty());
    // Compares the full list of loads, so a scene loaded twice or a return to the loading screen
    // fails as well.
    EXPECT_EQ(Scenes(), (std::vector<std::string>{"Loading", "GamePlay"}));
}

TEST_F(StartupFlow, TheFirstLaunchWithoutFirstOpenAdsReleasesAtOnce)
{
    remote->inner.serverValues["show_open_ads_first_open"] = "false";
    Run(4);
    EXPECT_TRUE(Steps("app_open", "opened").empty());
    ASSERT_EQ(Steps("loading", "release").size(), 1u);
    // Well below the ten seconds of the fallback: the screen is let go by the decision not to show
    // an ad and not by running out of time.
    EXPECT_LT(Steps("loading", "release")[0]["realtime"].get<double>(), 2.0);
    EXPECT_EQ(Scenes(), (std::vector<std::string>{"Loading", "GamePlay"}));
}

TEST_F(StartupFlow, ALaterLaunchShowsTheAdEvenWithoutFirstOpenAds)
{
    remote->inner.serverValues["show_open_ads_first_open"] = "false";
    // The same switch is off as in the test before. Only this stored value differs, and it marks
    // the launch as a later one.
    prefs = {{"IS_NEW_USER", 0}};
    Run(8);
    EXPECT_EQ(Steps("app_open", "opened").size(), 1u);
}

TEST_F(StartupFlow, BothOrdersOfValuesAndMediationTakeTheDecisionOnce)
{
    // Values first: the fetch answers, then consent, then mediation.
    Run(8);
    EXPECT_EQ(Steps("app_open", "init").size(), 1u);
    trace.Clear();
    // Mediation first: the first fetch faults (the screen is released at once, consent starts),
    // and the values come long after mediation has started.
    fs::remove_all(dir / "data");
    // From here on the callback below decides when a fetch is answered and how.
    autoAnswer = false;
    bool answered = false;
    Run(8, [&](engine::Runtime&, double t) {
        // The flag allows one faulted answer only. A retry that arrives early is left waiting
        // until 4 seconds have passed and then gets the values.
        if (remote->Waiting() && !answered && t < 1.0) {
            answered = true;
            remote->Answer(true);
        } else if (remote->Waiting() && t > 4.0) {
            remote->Answer(false);
        }
    });
    // One decision with the values (Init(true) and the ad's own load) after the faulted state's set-up.
    ASSERT_EQ(Steps("app_open", "init").size(), 2u);
    // The first set-up comes from the faulted state and must not load an ad; the second has the
    // values and must.
    EXPECT_FALSE(Steps("app_open", "init")[0]["load"].get<bool>());
    EXPECT_TRUE(Steps("app_open", "init")[1]["load"].get<bool>());
    EXPECT_GT(Steps("app_open", "init")[1]["realtime"].get<double>(), 4.0);
    // Confirms the order this half is about: mediation had started before the values were let
    // through.
    EXPECT_LE(trace.Of("mediation_init")[0]["realtime"].get<double>(), 4.0);
    // The late values lead to a second set-up but must not release the screen again.
    EXPECT_EQ(Steps("loading", "release").size(), 1u);
}

TEST_F(StartupFlow, AnAdThatLoadsAfterTheFallbackIsCancelled)
{
    // The ad fills only after 12 seconds, later than the fallback at about 10, and the run of 14
    // leaves time to see what becomes of it.
    Sim(R"({"adsnetwork": {"appOpenLoad": {"result": "fill", "latency": 12}}})");
    Run(14);
    ASSERT_EQ(Steps("loading", "fallback").size(), 1u);
    EXPECT_TRUE(Logged(" AOA: Loading done, cancel AOA"));
    EXPECT_TRUE(Steps("app_open", "opened").empty());
    EXPECT_EQ(Scenes(), (std::vector<std::string>{"Loading", "GamePlay"}));
}

TEST_F(StartupFlow, FaultsOfTheAdNetworkNeverKeepThePlayerOnTheLoadingScreen)
{
    // Seven faults, one for each pass: loading, showing, closing and starting the network can each
    // go wrong.
    for (const char* sim :
         {R"({"adsnetwork": {"appOpenLoad": "error"}})", R"({"adsnetwork": {"appOpenLoad": "never"}})",
          R"({"adsnetwork": {"appOpenShow": "cannot_show"}})", R"({"adsnetwork": {"appOpenShow": "fail_open"}})",
          R"({"adsnetwork": {"appOpenShow": "no_close"}})",
          R"({"adsnetwork": {"appOpenShow": "double_close", "responseInfo": false}})",
          R"({"adsnetwork": {"init": "never"}})"}) {
        trace.Clear();
        fs::remove_all(dir / "data");
        Sim(sim);
        // Longer than the ten seconds of the fallback, so even a network that never answers has to
        // have let the player through.
        Run(12);
        // Exactly one, which also covers the ad that reports its close twice.
        EXPECT_EQ(Steps("loading", "release").size(), 1u) << sim;
        EXPECT_EQ(Steps("loading", "activate").size(), 1u) << sim;
        EXPECT_EQ(Scenes(), (std::vector<std::string>{"Loading", "GamePlay"})) << sim;
    }
}

TEST_F(StartupFlow, AResumeInTheGameLeavesNoStrayLoadingScreenAndLaterLoadsHappen)
{
    // The second pass turns app open ads off for resumes; the check at the end then looks for
    // ordinary ad requests instead.
    for (const bool appOpenResume : {true, false}) {
        trace.Clear();
        fs::remove_all(dir / "data");
        remote->inner.serverValues["show_open_ads_resume"] = appOpenResume ? "true" : "false";
        prefs = {{"start_game", 1}};
        int reloads = 0;
        Run(40, [&](engine::Runtime& runtime, double t) {
            // Two returns: the first after mediation's start is skipped by design.
            for (double at : {10.0, 15.0})
                if (std::abs(t - at) < 1e-6) {
                    // Losing and regaining focus within one frame stands for the player leaving
                    // the game and coming back.
                    runtime.SendApplicationFocus(false);
                    runtime.SendApplicationFocus(true);
                }
            // The clock the ad manager uses for age jumps five hours ahead, so the ad already
            // loaded is too old when the next resume comes at 21 seconds. The tolerance is far
            // below one frame, so the condition holds once.
            if (std::abs(t - 20.0) < 1e-6)
                QuorvexSDK::AppOpenAdManager::wallClock = [] {
                    return QuorvexSDK::AppOpenAdManager::WallClock::now() + std::chrono::hours(5);
                };
            if (std::abs(t - 21.0) < 1e-6) {
                runtime.SendApplicationFocus(false);
                runtime.SendApplicationFocus(true);
            }
            // True for the first frame of a half second. The first reload comes at 30.5, because
            // 30 itself is excluded, and the tenth at 35.
            if (t > 30.0 && reloads < 10 && std::fmod(t, 0.5) < 1.0 / 60.0 - 1e-9) {
                ++reloads;
                engine::SceneManager::LoadScene("GamePlay");
            }
        });
        // The hook is static and would otherwise carry the shifted time into the next pass and
        // into other tests.
        QuorvexSDK::AppOpenAdManager::wallClock = nullptr;
        const auto scenes = Scenes();
        // One load from the start-up plus the ten reloads: none was swallowed by something the
        // resumes left behind.
        EXPECT_EQ(std::count(scenes.begin(), scenes.end(), "GamePlay"), 11) << appOpenResume;
        EXPECT_EQ(std::count(scenes.begin(), scenes.end(), "Loading"), 1) << appOpenResume;
        EXPECT_EQ(Steps("loading", "start").size(), 1u) << appOpenResume;
        if (appOpenResume) {
            EXPECT_GE(Steps("app_open", "opened").size(), 2u); // the start-up ad and a resume ad
            bool expired = false;
            for (const auto& e : Steps("app_open", "show"))
                expired = expired || e.value("result", "") == "expired";
            EXPECT_TRUE(expired);
        } else {
            EXPECT_FALSE(trace.Of("ad_request").empty());
        }
    }
}

TEST_F(StartupFlow, AConsentSheetThatNeverAnswersDoesNotKeepThePlayerOnTheLoadingScreen)
{
    Sim(R"({"consent": {"required": true, "answer": "never"}})");
    // A negative value means not seen yet, so only the first frame with the fallback is recorded;
    // later frames run at another time scale.
    double pausedAtFallback = -1.0;
    Run(12, [&](engine::Runtime&, double) {
        if (pausedAtFallback < 0.0 && !Steps("loading", "fallback").empty())
            pausedAtFallback = engine::Time::timeScale;
    });
    ASSERT_EQ(Steps("loading", "fallback").size(), 1u);
    EXPECT_EQ(pausedAtFallback, 0.0); // the sheet held the game paused the whole time
    // Measured in real time. With the time scale at zero, a fallback counting game time would
    // never come due.
    EXPECT_NEAR(Steps("loading", "fallback")[0]["realtime"].get<double>(), 10.0, 0.1);
    EXPECT_EQ(Scenes(), (std::vector<std::string>{"Loading", "GamePlay"}));
}

TEST_F(StartupFlow, OfflineInALevelBlocksDrawingAndHidesTheMrecUntilTheNetworkReturns)
{
    options.scene = "GamePlay";
    // Each flag starts at the opposite of what is expected, so a callback that never reaches its
    // moment fails the test.
    bool blockedWhileOffline = false, dialogWhileOffline = false;
    bool playableAfter = false, dialogAfter = true;
    Run(6, [&](engine::Runtime&, double t) {
        auto* check = SystemCheck::instance.Get();
        ASSERT_NE(check, nullptr);
        if (std::abs(t - 2.0) < 1e-6)
            engine::Application::internetReachability = engine::NetworkReachability::NotReachable;
        if (std::abs(t - 3.0) < 1e-6) {
            // The state is read before the network is switched back on in the same frame. It has
            // had one second to settle, as it does again before the check at 4 seconds.
            blockedWhileOffline = !PlayGate::CanPlay() && PlayGate::Reasons() == "offline";
            dialogWhileOffline = check->_internetDailog->activeSelf();
            engine::Application::internetReachability = engine::NetworkReachability::ReachableViaLocalAreaNetwork;
        }
        if (std::abs(t - 4.0) < 1e-6) {
            playableAfter = PlayGate::CanPlay();
            dialogAfter = check->_internetDailog->activeSelf();
        }
    });
    EXPECT_TRUE(blockedWhileOffline);
    EXPECT_TRUE(dialogWhileOffline);
    EXPECT_TRUE(playableAfter);
    EXPECT_FALSE(dialogAfter);
    // One event for losing the network and one for its return; the first gives the frame looked up
    // below.
    ASSERT_EQ(trace.Of("network").size(), 2u);
    // The check hid the medium rectangle in the frame it went offline.
    const auto offlineFrame = trace.Of("network")[0]["frame"];
    bool hidden = false;
    for (const auto& e : trace.Of("log"))
        hidden = hidden ||
                 (e["frame"] == offlineFrame && e.value("message", "").find("==> show mrec hide") != std::string::npos);
    EXPECT_TRUE(hidden);
}
