/*
 * Plays scripted loads, shows and revenues through the mediation manager and checks who is
 * answered, when loads are retried and what gets reported. A test fills a SimMediationConfig,
 * starts mediation through the SdkRig, requests an ad with a Caller's callback and lets the app
 * run until the show is over. The rule behind most checks is that a request is answered exactly
 * once, with true just for a show that completed. Timing is read from the trace and from the
 * PlayerPrefs keys ads_interval and start_game.
 */
#include "SdkRig.h"

#include "game/sdk/Interstitials.h"
#include "game/sdk/QV_Data.h"
#include "game/sdk/ScreenManagerHooks.h"

using engine::PlayerPrefs;
using platform::AdFormat;
using platform::SimMediationConfig;
using QuorvexSDK::MediationManager;

namespace {

// Scripts the shows of one format and leaves the rest of the configuration at its defaults. The
// list may be shorter than the number of shows: a single entry serves several of them in the tests
// below.
SimMediationConfig Shows(AdFormat format, std::vector<SimMediationConfig::Show> shows)
{
    SimMediationConfig config;
    config.Of(format).show.entries = std::move(shows);
    return config;
}

// A show of one second, so running the app for 2 s after a request covers both display and close.
// The focus argument sets how the application's focus return is ordered against the close, with
// "none" for tests that do not look at it.
SimMediationConfig::Show QuickShow(const char* focus = "none", const char* result = "ok")
{
    SimMediationConfig::Show show;
    show.result = result;
    show.duration = 1.0;
    show.focus = focus;
    return show;
}

// A caller as the game writes them: counts answers, and grants only on true.
struct Caller
{
    int answers = 0;
    int grants = 0;
    // The callback holds a pointer to this Caller, so the Caller has to outlive the request it was
    // passed to.
    std::function<void(bool)> Callback()
    {
        return [this](bool ok) {
            ++answers;
            grants += ok ? 1 : 0;
        };
    }
};

} // namespace

TEST_F(SdkRig, InterstitialsKeepTheIntervalUnlessTheyAreResumeAds)
{
    StartMediation(Shows(AdFormat::Interstitial, {QuickShow()}));
    // The default interval is 30 s, so the first ordinary interstitial is due now.
    app.RunSeconds(30);
    Caller first;
    manager->ShowInterstitials(false, first.Callback());
    app.RunSeconds(2);
    ASSERT_EQ(first.grants, 1); // shown and closed
    EXPECT_EQ(PlayerPrefs::GetInt("af_inters_displayed_times"), 1);

    Caller resume;
    app.RunSeconds(5);
    manager->ShowInterstitials(true, resume.Callback()); // the interval does not hold resume ads
    app.RunSeconds(2);
    EXPECT_EQ(resume.grants, 1);

    Caller early;
    app.RunSeconds(20);
    manager->ShowInterstitials(false, early.Callback());
    EXPECT_EQ(early.answers, 1);
    EXPECT_EQ(early.grants, 0);
    // The resume ad closed about 1 s into its 2 s run and 20 s more have passed, so 21 of the 30 s
    // are gone and 9 remain. Resume ads are thus not held by the interval, yet they do start it
    // again.
    EXPECT_TRUE(log.Contains("Interstitial threshold not reacherd 9."));

    Caller onTime;
    // Brings the time since the last close to about 31 s, just over the interval.
    app.RunSeconds(10);
    manager->ShowInterstitials(false, onTime.Callback());
    app.RunSeconds(2);
    EXPECT_EQ(onTime.grants, 1);

    PlayerPrefs::SetInt("start_game", 0); // before the player has drawn: never
    Caller notYet;
    // Longer than the interval, so start_game is the only thing left that can refuse this request.
    app.RunSeconds(31);
    manager->ShowInterstitials(false, notYet.Callback());
    EXPECT_EQ(notYet.answers, 1);
    EXPECT_EQ(notYet.grants, 0);
}

TEST_F(SdkRig, FailedLoadsBackOffOnRealTimeFromTwoToSixtyFourSeconds)
{
    SimMediationConfig config;
    SimMediationConfig::Load error{"error", 0.5};
    // Seven errors, a fill, then an error again: the first seven show the delays growing to the
    // cap, the last shows them starting over after a fill.
    config.Of(AdFormat::Rewarded).load.entries = {error, error, error,         error, error,
                                                  error, error, {"fill", 0.5}, error};
    config.Of(AdFormat::Rewarded).show.entries = {QuickShow()};
    StartMediation(std::move(config));
    engine::Time::timeScale = 0.0f; // a paused game does not hold the retries
    // The seven waits 2+4+8+16+32+64+64 make 190 s and the eight loads of 0.5 s add 4, so the fill
    // arrives at about 194 s.
    app.RunSeconds(260);
    engine::Time::timeScale = 1.0f;
    Caller caller;
    manager->ShowRewarded(caller.Callback());
    // Covers the 1 s show and the failing load after it, which supplies the last delay of 2.
    app.RunSeconds(4);
    EXPECT_EQ(caller.grants, 1);

    std::vector<float> delays;
    for (const auto& e : trace.Of("ad_retry"))
        if (e["format"] == "rewarded")
            delays.push_back(e["delay"].get<float>());
    EXPECT_EQ(delays, (std::vector<float>{2, 4, 8, 16, 32, 64, 64, 2})); // a fill starts the sequence again
    std::vector<double> loads;
    for (const auto& e : trace.Of("ad_load"))
        if (e["format"] == "rewarded")
            loads.push_back(e["realtime"].get<double>());
    ASSERT_GE(loads.size(), 8u);
    // Each gap is the logged wait plus the 0.5 s the failed load itself took. It stops at the
    // eighth load because the ninth follows the show, not a retry.
    for (size_t i = 1; i < 8; ++i)
        EXPECT_NEAR(loads[i] - loads[i - 1], delays[i - 1] + 0.5, 0.05) << i;
}

TEST_F(SdkRig, OurOwnAdsFocusReturnNeverBringsAResumeAdInEitherOrder)
{
    for (const char* order : {"closed_first", "focus_first"}) {
        QuorvexSDK::ResetSdkState();
        // Set after the reset, so that no interval stands in the way of the interstitial.
        PlayerPrefs::SetInt("ads_interval", 0);
        trace.Clear();
        UseServices(Shows(AdFormat::Interstitial, {QuickShow(order)}));
        StartMediation();
        app.runtime.SendApplicationFocus(false); // the first return after start is skipped
        app.runtime.SendApplicationFocus(true);
        app.RunSeconds(1);
        Caller caller;
        manager->ShowInterstitials(false, caller.Callback());
        app.RunSeconds(3);
        EXPECT_EQ(caller.grants, 1) << order;
        app.runtime.SendApplicationFocus(false); // the player leaves and comes back
        app.runtime.SendApplicationFocus(true);
        app.RunSeconds(5);
        int shownResumes = 0;
        for (const auto& e : trace.Of("resume_check"))
            shownResumes += e["shown"].get<bool>() ? 1 : 0;
        // The interstitial and the resume ad each send a focus return of their own; counting
        // either as a resume would give more than 1.
        EXPECT_EQ(shownResumes, 1) << order; // the player's return only, not either ad's own
        int shows = 0;
        for (const auto& e : trace.Of("ad_show"))
            shows += e["state"] == "requested" ? 1 : 0;
        // The interstitial and the one resume ad; a third request would mean that an ad's own
        // return had brought another.
        EXPECT_EQ(shows, 2) << order;
        EXPECT_FALSE(MediationManager::IsShowingAds);
        // The next order needs a new manager and new services, and the frame run below lets the
        // destruction finish before they are made.
        engine::Destroy(&manager->gameObject());
        engine::Destroy(&services->gameObject());
        app.RunFrames(1);
        mediation.reset();
    }
}

TEST_F(SdkRig, AShowThatNeverDisplaysFailsAfterTheWatchdogAndRepeatsAreIgnored)
{
    SimMediationConfig config;
    config.Of(AdFormat::Rewarded).show.entries = {QuickShow("none", "never"), QuickShow("none", "duplicate_displayed")};
    StartMediation(std::move(config));
    Caller stalled;
    manager->ShowRewarded(stalled.Callback());
    EXPECT_TRUE(MediationManager::IsShowingAds);
    // The two runs end at 4.9 s and 5.1 s, so the watchdog has to fire at about 5 s.
    app.RunSeconds(4.9);
    EXPECT_EQ(stalled.answers, 0);
    app.RunSeconds(0.2);
    EXPECT_EQ(stalled.answers, 1);
    EXPECT_EQ(stalled.grants, 0);
    EXPECT_FALSE(MediationManager::IsShowingAds);

    app.RunSeconds(1); // reloaded
    Caller twice;
    manager->ShowRewarded(twice.Callback());
    app.RunSeconds(3);
    EXPECT_EQ(twice.grants, 1);
    // The repeated displayed event is dropped and traced, while the single grant above shows it
    // did not disturb the answer.
    ASSERT_EQ(trace.Of("ad_event_ignored").size(), 1u);
    EXPECT_EQ(trace.Of("ad_event_ignored")[0]["why"], "repeat");
}

TEST_F(SdkRig, ANewRequestAnswersThePendingOneFalseFirst)
{
    SimMediationConfig::Show player = QuickShow();
    // The card stays up until CloseCard is called, which keeps the first show open while the
    // second request comes in.
    player.close = "player";
    StartMediation(Shows(AdFormat::Rewarded, {player}));
    int notices = 0;
    QuorvexSDK::ScreenManagerHooks::showNoAds = [&] { ++notices; };
    Caller first, second;
    manager->ShowRewarded(first.Callback());
    app.RunSeconds(0.5);
    manager->ShowRewarded(second.Callback()); // the card is still up: nothing else to show
    EXPECT_EQ(first.answers, 1);
    EXPECT_EQ(first.grants, 0);
    EXPECT_EQ(second.answers, 1);
    // One notice for two refusals: the second request found nothing to show, while the first was
    // merely replaced.
    EXPECT_EQ(notices, 1);
    app.RunSeconds(2);
    EXPECT_TRUE(mediation->CloseCard()); // after the countdown: the first show's reward arrives
    app.RunSeconds(2);
    // The late reward belongs to a request already answered false, and it must not reach the
    // second caller either.
    EXPECT_EQ(first.answers + second.answers, 2); // nobody is answered twice
    EXPECT_EQ(first.grants + second.grants, 0);
    EXPECT_TRUE(log.Contains("ignored: the request was already answered"));
}

// Start creates the manager but nothing calls Init, so the request must be answered at once
// instead of waiting for set-up.
TEST_F(SdkRig, ARewardedRequestBeforeSetUpAnswersFalseWithTheNotice)
{
    Start();
    int notices = 0;
    QuorvexSDK::ScreenManagerHooks::showNoAds = [&] { ++notices; };
    Caller caller;
    manager->ShowRewarded(caller.Callback());
    EXPECT_EQ(caller.answers, 1);
    EXPECT_EQ(caller.grants, 0);
    EXPECT_EQ(notices, 1);
}

TEST_F(SdkRig, OnlyUsableRevenuesAreReportedAndImpressionsWaitForAnalytics)
{
    SimMediationConfig config;
    config.Of(AdFormat::Interstitial).show.entries = {QuickShow()};
    // One amount for each of the four shows. Only 0.01 can be reported: NaN is no number, -1.0 is
    // negative and 1e300 is absurdly large.
    config.Of(AdFormat::Interstitial).revenue.entries = {0.01, std::nan(""), -1.0, 1e300};
    PlayerPrefs::SetInt("ads_interval", 0);
    PlayerPrefs::SetInt("start_game", 1);
    QuorvexSDK::QV_Data::SetAFInterDisplayedTime(19); // these four are the 20th to the 23rd
    Start(std::move(config));
    manager->Init(); // mediation before analytics: impressions wait
    app.RunSeconds(1);
    Caller caller;
    manager->ShowInterstitials(false, caller.Callback());
    app.RunSeconds(2);
    EXPECT_EQ(caller.grants, 1);
    EXPECT_EQ(manager->BufferedImpressions(), 1u);
    EXPECT_TRUE(analytics->events.empty());
    // Analytics answers that it is available, which sends the waiting impression and empties the
    // buffer.
    analytics->answer(0);
    EXPECT_EQ(manager->BufferedImpressions(), 0u);
    EXPECT_EQ(std::count(analytics->events.begin(), analytics->events.end(), "ad_impression"), 1);
    for (int i = 0; i < 3; ++i) {
        manager->ShowInterstitials(false, caller.Callback());
        app.RunSeconds(2);
    }
    // A bad amount costs the caller nothing: all four shows are granted although three revenues
    // are dropped.
    EXPECT_EQ(caller.grants, 4);
    ASSERT_EQ(attribution->revenues.size(), 1u);
    EXPECT_EQ(attribution->revenues[0].revenue, 0.01);
    EXPECT_EQ(attribution->revenues[0].extra.at("ad_type"), "interstitial");
    EXPECT_EQ(std::count(analytics->events.begin(), analytics->events.end(), "ad_impression"), 1);
    EXPECT_EQ(log.Count("is not a usable amount; not reported"), 3);
    EXPECT_FALSE(log.Contains("test-inter")); // unit ids stay out of the log
    const auto& sent = attribution->events;
    // Displays are counted apart from revenue, so all four are sent; the milestone event goes out
    // for the 20th and not for the 21st.
    EXPECT_EQ(std::count(sent.begin(), sent.end(), "af_inters_displayed"), 4);
    EXPECT_EQ(std::count(sent.begin(), sent.end(), "af_inters_displayed_20_times"), 1);
    EXPECT_EQ(std::count(sent.begin(), sent.end(), "af_inters_displayed_21_times"), 0);
}
