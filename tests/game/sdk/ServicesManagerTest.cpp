/*
 * Tests the services layer from launch to steady play: checking fetched texts, buffering events
 * until analytics answers, waiting while offline, surviving scene loads and deciding once on the
 * app-open ad. Nearly every test follows one order: prepare preferences and fakes, Start(), two
 * frames so that analytics is asked to begin, the analytics answer, then more frames for the
 * remote values to arrive. What was set before Start() shows what a rejected value must leave in
 * place.
 */
#include "SdkRig.h"

#include "game/sdk/QV_Data.h"

#include "engine/scenes/SceneManager.h"

using engine::PlayerPrefs;
using QuorvexSDK::QV_Data;
using QuorvexSDK::SDKManager;
using QuorvexSDK::ServicesManager;

namespace {
// Needs the frames after Start() to have run, since the callback is empty before then. Calling an
// empty std::function would throw, hence the check first.
void AnswerAnalytics(platform::RecordingAnalyticsService& analytics)
{
    ASSERT_TRUE(analytics.answer);
    analytics.answer(0);
}
} // namespace

TEST_F(SdkRig, FetchedTextsAreCheckedBeforeTheyAreStored)
{
    // Stored ahead of the fetch, so a rejected server value can be told apart from one that falls
    // back to the default.
    PlayerPrefs::SetInt("ads_local_show", 9);
    PlayerPrefs::SetInt("time_reload_collap_ad", 11);
    remote->serverValues = {
        {"ads_interval", "2.9"},                           // truncated toward zero
        {"hien_qc", "FALSE"},                              // any case
        {"data", "3,1,2"},                                 // text
        {"resume_ads", "yes"},                             // not a boolean: kept
        {"ads_local_show", "NaN"},                         // not a number: the stored 9 stays
        {"time_reload_collap_ad", "1e20"},                 // out of int range: stored 11 stays
        {"draw_theme", "inf"},                             // infinite: the default stays
        {"rating_popup", "0"},                             // 0 and 1 are booleans too
        {"show_collapse_ingame", std::string(70000, 'x')}, // a boolean row: not a boolean
        {"WB_MONEY", "999999"},                            // not a remote key: never stored
        {"../../prefs", "1"},
    };
    Start();
    app.RunFrames(2);
    AnswerAnalytics(*analytics);
    app.RunFrames(10);
    EXPECT_EQ(QV_Data::GetIntData("ads_interval"), 2);
    EXPECT_FALSE(QV_Data::GetBoolData("hien_qc"));
    EXPECT_EQ(QV_Data::GetStringData("data"), std::optional<std::string>("3,1,2"));
    EXPECT_TRUE(QV_Data::GetBoolData("resume_ads"));
    EXPECT_EQ(QV_Data::GetIntData("ads_local_show"), 9);
    EXPECT_EQ(QV_Data::GetIntData("time_reload_collap_ad"), 11);
    EXPECT_EQ(QV_Data::GetIntData("draw_theme"), 1);
    EXPECT_FALSE(QV_Data::GetBoolData("rating_popup"));
    // Keys the server does not send are never written with an empty value.
    EXPECT_FALSE(PlayerPrefs::HasKey("show_mrec_MAX"));
    EXPECT_TRUE(QV_Data::GetBoolData("show_mrec_MAX"));
    EXPECT_FALSE(PlayerPrefs::HasKey("WB_MONEY"));
    EXPECT_FALSE(PlayerPrefs::HasKey("../../prefs"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "ads_local_show is not a usable number"));
    EXPECT_EQ(remote->fetches, 2); // the fetch and the fetch before activation; no loop
    app.RunSeconds(3);
    EXPECT_EQ(remote->fetches, 2);
    ASSERT_EQ(trace.Of("remote_config").size(), 1u);
    EXPECT_EQ(trace.Of("remote_config")[0]["source"], "server");
}

TEST_F(SdkRig, TextOverTheCapKeepsTheStoredOne)
{
    PlayerPrefs::SetString("data", "2,1");
    // One byte over the cap. The text is refused whole and not cut to fit, as the old "2,1" must
    // still be read.
    remote->serverValues = {{"data", std::string(ServicesManager::MAX_TEXT_BYTES + 1, '1')}};
    Start();
    app.RunFrames(2);
    AnswerAnalytics(*analytics);
    app.RunFrames(10);
    EXPECT_EQ(QV_Data::GetStringData("data"), std::optional<std::string>("2,1"));
}

TEST_F(SdkRig, AFaultedFetchKeepsEveryStoredValueAndTellsConsentOnce)
{
    PlayerPrefs::SetInt("ads_interval", 45);
    remote->faulted = true;
    std::vector<int> states;
    // Added before Start() so that no state is missed. The list must be exactly 1 then 2, so a
    // repeated report would fail too.
    ServicesManager::OnRemoteConfigFetched.Add([&](int s) { states.push_back(s); });
    Start();
    app.RunFrames(2);
    AnswerAnalytics(*analytics);
    app.RunFrames(10);
    EXPECT_EQ(QV_Data::GetIntData("ads_interval"), 45);
    EXPECT_EQ(states, (std::vector<int>{1, 2}));
    EXPECT_EQ(trace.Of("remote_config")[0]["source"], "stored");
}

TEST_F(SdkRig, EventsBeforeAnalyticsIsReadyAreSentInOrderThenMilestones)
{
    Start();
    SDKManager::AddTrackingEvent("start_level_1");
    SDKManager::AddTrackingEvent("win_level_1");
    app.RunFrames(2);
    // Both events are held back while analytics is not ready, then sent within the answer itself,
    // as no frame runs before the next check.
    EXPECT_TRUE(analytics->events.empty());
    AnswerAnalytics(*analytics);
    EXPECT_EQ(analytics->events, (std::vector<std::string>{"start_level_1", "win_level_1"}));
    EXPECT_EQ(analytics->sessionTimeout, 1800.0);

    // The 2-minute milestone counts game time: a minute paused makes it a minute late.
    engine::Time::timeScale = 0.0f;
    // These 60 s add nothing at scale 0. The 119 s that follow stay under the 120 s mark, so there
    // are still two events, and 2 s more pass it and add the third.
    app.RunSeconds(60);
    engine::Time::timeScale = 1.0f;
    app.RunSeconds(119);
    EXPECT_EQ(analytics->events.size(), 2u);
    app.RunSeconds(2);
    ASSERT_EQ(analytics->events.size(), 3u);
    EXPECT_EQ(analytics->events[2], "session_2m");
}

TEST_F(SdkRig, TheEventBufferDropsPastItsCapWithOneLogLine)
{
    Start();
    // Five more than fit. The cap is 1000, so e0 to e999 are kept and e1000 to e1004 are dropped:
    // the newest are lost, not the oldest.
    for (size_t i = 0; i < ServicesManager::MAX_BUFFERED_EVENTS + 5; ++i)
        SDKManager::AddTrackingEvent("e" + std::to_string(i));
    EXPECT_EQ(services->BufferedEvents(), ServicesManager::MAX_BUFFERED_EVENTS);
    // Only the first drop is logged as it happens; the total of five comes in one line after
    // analytics has answered.
    EXPECT_EQ(log.Count("dropping 'e1000'"), 1);
    app.RunFrames(2);
    AnswerAnalytics(*analytics);
    ASSERT_EQ(analytics->events.size(), ServicesManager::MAX_BUFFERED_EVENTS);
    EXPECT_EQ(analytics->events.front(), "e0");
    EXPECT_EQ(analytics->events.back(), "e999");
    EXPECT_TRUE(log.Contains("5 events logged before analytics was ready were dropped"));
}

TEST_F(SdkRig, OfflineTheServicesWaitAndNothingIsFetched)
{
    engine::Application::internetReachability = engine::NetworkReachability::NotReachable;
    Start();
    app.RunSeconds(2);
    // An empty callback means that analytics has not even been asked to start. Once the network is
    // back, two frames are enough, with no new Start().
    EXPECT_FALSE(analytics->answer);
    engine::Application::internetReachability = engine::NetworkReachability::ReachableViaLocalAreaNetwork;
    app.RunFrames(2);
    EXPECT_TRUE(analytics->answer);
}

TEST_F(SdkRig, TheLayerSurvivesSceneLoads)
{
    // The scene builds nothing, so whatever is found after the load must have been carried over
    // from before it.
    engine::SceneManager::Register("SdkRigEmpty", [](const engine::Scene&) {});
    StartMediation();
    auto* consent = &engine::GameObject::Create("ConsentManager").AddComponent<QuorvexSDK::ConsentManager>();
    auto* sdk = SDKManager::Instance();
    engine::SceneManager::LoadScene("SdkRigEmpty");
    app.RunFrames(3);
    // Comparing with the old pointers matters, because Instance() returning some object would not
    // show that it is the same one.
    EXPECT_EQ(ServicesManager::Instance(), services);
    EXPECT_EQ(QuorvexSDK::MediationManager::Instance(), manager);
    EXPECT_EQ(SDKManager::Instance(), sdk);
    EXPECT_EQ(QuorvexSDK::ConsentManager::Instance.Get(), consent);
    EXPECT_NE(manager->Inter(), nullptr);
    EXPECT_FALSE(ServicesManager::IsQuit());
}

TEST_F(SdkRig, TheAppOpenDecisionIsTakenOnceWhicheverComesSecond)
{
    for (bool valuesFirst : {true, false}) {
        QuorvexSDK::ResetSdkState();
        // Also clears IS_NEW_USER, which the first round leaves at 0 and the second has to see
        // unset.
        PlayerPrefs::DeleteAll();
        int inits = 0;
        // Set anew in each round, as the lambda refers to that round's own counter.
        ServicesManager::initAppOpenAd = [&](bool) { ++inits; };
        UseServices();
        Start();
        if (!valuesFirst)
            manager->Init();
        app.RunFrames(2);
        AnswerAnalytics(*analytics);
        app.RunFrames(10);
        if (valuesFirst) {
            // With the values in but mediation not initialised, the decision must still wait. In
            // the other round Init() comes first and the values complete it.
            EXPECT_EQ(inits, 0);
            manager->Init();
        }
        app.RunFrames(5);
        EXPECT_EQ(inits, 1) << valuesFirst;
        EXPECT_TRUE(services->isCheckAOA);
        // The fallback of 1 makes a missing key fail, so a 0 here proves that it was written.
        EXPECT_EQ(PlayerPrefs::GetInt("IS_NEW_USER", 1), 0);
        // Both objects and the mediation service go, so the next round starts on new ones and not
        // on a manager that is already initialised.
        engine::Destroy(&services->gameObject());
        engine::Destroy(&manager->gameObject());
        app.RunFrames(1);
        mediation.reset();
    }
}
