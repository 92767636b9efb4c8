/*
 * Drives the screen side of the ad layer: the loading overlay around an interstitial, and the rule
 * that ties the medium rectangle to the current screen. The tests call UIManager or
 * MediationManager directly, step the clock, and read the outcome from the callback answers, the
 * trace and the simulated view's visibility. ShowLoadingInter owes its caller one answer on each
 * path, including a refusal and the loss of its own object.
 */
#include "SdkRig.h"

#include "game/sdk/ScreenManagerHooks.h"
#include "game/tumbla/screens/UIManager.h"

#include "engine/core/ObjectApi.h"

using engine::PlayerPrefs;
using platform::AdFormat;
using QuorvexSDK::ScreenManagerHooks;

namespace {
// A scripted show of one second with no focus events, so the tests can count on when it ends.
platform::SimMediationConfig OneSecondInterstitials()
{
    platform::SimMediationConfig config;
    platform::SimMediationConfig::Show show;
    show.duration = 1.0;
    show.focus = "none";
    config.Of(AdFormat::Interstitial).show.entries = {show};
    return config;
}
} // namespace

TEST_F(SdkRig, TheLoadingInterstitialAnswersOnEveryPathAndShowsTheOverlayFirst)
{
    PlayerPrefs::SetInt("ads_interval", 0);
    StartMediation(OneSecondInterstitials());
    auto& ui = engine::GameObject::Create("UIManager").AddComponent<UIManager>();
    ASSERT_TRUE(ScreenManagerHooks::HasScreenManager());

    // Answers pile up through the whole test, so each later comparison lists the earlier ones too
    // and would also reveal a second answer to an old call.
    std::vector<bool> answers;
    ui.ShowLoadingInter(false, [&](bool shown) { answers.push_back(shown); });
    ASSERT_EQ(trace.Of("inter_loading").size(), 1u);
    EXPECT_TRUE(trace.Of("ad_request").empty()); // the overlay fades in first
    app.RunSeconds(1.1);
    EXPECT_EQ(trace.Of("ad_request").size(), 1u);
    app.RunSeconds(2);
    EXPECT_EQ(answers, (std::vector<bool>{true}));
    EXPECT_EQ(trace.Of("inter_loading").size(), 2u); // and hides again

    PlayerPrefs::SetInt("hien_qc", 0);
    ui.ShowLoadingInter(false, [&](bool shown) { answers.push_back(shown); });
    // Restored so that the next refusal comes from start_game being 0. Both refusals are checked
    // with no frame run in between, so they must answer within the call itself.
    PlayerPrefs::SetInt("hien_qc", 1);
    PlayerPrefs::SetInt("start_game", 0);
    ui.ShowLoadingInter(true, [&](bool shown) { answers.push_back(shown); });
    EXPECT_EQ(answers, (std::vector<bool>{true, false, false}));
    ui.ShowLoadingInter(false, nullptr); // no callback is fine too
    app.RunSeconds(3);

    // The scene reloads while the overlay fades in: the caller is still answered, once.
    PlayerPrefs::SetInt("start_game", 1);
    // Compared with a count taken here, because the calls above have already added requests of
    // their own.
    const size_t requests = trace.Of("ad_request").size();
    ui.ShowLoadingInter(false, [&](bool shown) { answers.push_back(shown); });
    engine::Destroy(&ui.gameObject());
    app.RunSeconds(2);
    EXPECT_EQ(answers, (std::vector<bool>{true, false, false, false}));
    EXPECT_EQ(trace.Of("ad_request").size(), requests);
}

TEST_F(SdkRig, TheMediumRectangleShowsOnlyInFrontOfTheResultScreens)
{
    StartMediation();
    SCREEN_CODE screen = SCREEN_CODE::HOME;
    // The hook reads the local by reference, so assigning `screen` is enough to change what the
    // manager sees.
    ScreenManagerHooks::currentScreen = [&] { return screen; };
    manager->ShowMrec(true);
    EXPECT_FALSE(mediation->ViewVisible(AdFormat::Mrec));
    screen = SCREEN_CODE::WIN;
    manager->ShowMrec(true);
    EXPECT_TRUE(mediation->ViewVisible(AdFormat::Mrec));
    manager->HideMrec();
    EXPECT_FALSE(mediation->ViewVisible(AdFormat::Mrec));
    manager->ResumeMrec(); // the remembered wish comes back
    EXPECT_TRUE(mediation->ViewVisible(AdFormat::Mrec));
    PlayerPrefs::SetInt("show_mrec_MAX", 0);
    manager->ShowMrec(false); // switched off remotely: nothing changes at all
    EXPECT_TRUE(mediation->ViewVisible(AdFormat::Mrec));
}

// A popup's pause must not keep the overlay over the game: its fade, wait and hide run on real time.
TEST_F(SdkRig, TheLoadingOverlayHidesOnRealTimeUnderAPausedGame)
{
    PlayerPrefs::SetInt("ads_interval", 0);
    StartMediation(OneSecondInterstitials());
    auto& ui = engine::GameObject::Create("UIManager").AddComponent<UIManager>();
    engine::Time::timeScale = 0.0f;
    ui.ShowLoadingInter(false, nullptr);
    // 1.1 s takes in the fade and the start of the show, and OVERLAY_HIDE the rest. With the time
    // scale at 0, a wait on game time would never end and only one entry would be traced.
    app.RunSeconds(1.1 + UIManager::OVERLAY_HIDE);
    const auto overlay = trace.Of("inter_loading");
    ASSERT_EQ(overlay.size(), 2u);
    EXPECT_EQ(overlay[1]["shown"], false);
    EXPECT_EQ(trace.Of("ad_request").size(), 1u);
}
