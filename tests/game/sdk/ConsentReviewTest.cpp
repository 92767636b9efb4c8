/*
 * Runs the start-up consent step, the rating sheet and the store link against simulated or
 * recording services. ConsentStep gives the step three callbacks, for going on, pausing and
 * resuming, and compares what they recorded with the first call mediation received. Review scripts
 * a failure at either stage and counts the store pages opened. Services have to be set before the
 * code under test runs, and the loops over cases reset the SDK's static state first so that one
 * case does not leak into the next.
 */
#include "SdkRig.h"

#include "game/sdk/InAppReview.h"
#include "game/sdk/NativeUtils.h"

#include "platform/ads/RecordingMediationService.h"
#include "platform/consent/RecordingConsentService.h"
#include "platform/consent/SimulatedConsentService.h"
#include "platform/review/SimulatedReviewService.h"
#include "platform/store/RecordingStoreService.h"

using QuorvexSDK::ConsentManager;
using QuorvexSDK::MediationManager;

namespace {

// What one pass through the consent step did, filled in by the callbacks that Run hands to
// InitConsent.
struct ConsentRun
{
    int mediationStarts = 0;
    std::vector<float> timeScales; // at each pause and resume
};

} // namespace

// The start-up consent step over the simulated consent service, with mediation's start as the
// next step; the recording mediation shows what consent it was given.
class ConsentStep : public SdkRig
{
protected:
    ConsentRun Run(platform::SimConsentConfig config, double seconds)
    {
        consent = std::make_shared<platform::SimulatedConsentService>(config);
        recording = std::make_shared<platform::RecordingMediationService>();
        QuorvexSDK::SdkServices chosen;
        chosen.consent = consent;
        chosen.mediation = recording;
        QuorvexSDK::SdkServices::Set(chosen);
        auto& step = engine::GameObject::Create("ConsentManager").AddComponent<ConsentManager>();
        ConsentRun run;
        step.InitConsent(
            [&run] {
                ++run.mediationStarts;
                // Mediation really starts here, on the recording service, so its calls list shows
                // the consent it was given and stays empty when the step never goes on.
                MediationManager::Instance()->Init();
            },
            [&run] {
                // Game time really stops while the form is up, so the step's own timeout has to
                // count real time to fire at all.
                engine::Time::timeScale = 0.0f;
                run.timeScales.push_back(0.0f);
            },
            [&run] {
                engine::Time::timeScale = 1.0f;
                run.timeScales.push_back(1.0f);
            });
        // Everything the test wants recorded has to happen within these seconds, as the record is
        // returned right after.
        app.RunSeconds(seconds);
        return run;
    }

    std::shared_ptr<platform::SimulatedConsentService> consent;
    std::shared_ptr<platform::RecordingMediationService> recording;
};

TEST_F(ConsentStep, MediationStartsWithTheAnswerTheUserGave)
{
    const struct
    {
        bool required;
        const char* answer;
        // Whether the next step is expected to run; consentGiven is the first call mediation
        // should then receive.
        bool starts;
        const char* consentGiven;
    } cases[] = {
        {false, "never", true, "consent true"}, // no form where none is required
        {true, "accept", true, "consent true"},
        {true, "decline", true, "consent false"}, // non-personalised advertisements only
    };
    for (const auto& c : cases) {
        // Without this the state left by the last case, such as mediation being started already,
        // could decide the next one.
        QuorvexSDK::ResetSdkState();
        platform::SimConsentConfig config;
        config.required = c.required;
        config.answer = c.answer;
        const ConsentRun run = Run(config, 3.0);
        EXPECT_EQ(run.mediationStarts, c.starts ? 1 : 0) << c.answer;
        EXPECT_EQ(run.timeScales, (std::vector<float>{0.0f, 1.0f})) << c.answer; // paused around the form step
        ASSERT_FALSE(recording->calls.empty()) << c.answer;
        // The front of the list is checked because consent has to reach mediation before any other
        // call does.
        EXPECT_EQ(recording->calls.front(), c.consentGiven) << c.answer;
        EXPECT_EQ(engine::Time::timeScale, 1.0f);
    }
}

TEST_F(ConsentStep, AFormThatNeverAnswersTimesOutResumesAndStartsNoAdvertisements)
{
    platform::SimConsentConfig config;
    config.required = true;
    config.answer = "never";
    // One second past the limit: the log line below names 30 s, so this runs for 31.
    const ConsentRun run = Run(config, ConsentManager::FORM_TIMEOUT_SECONDS + 1.0);
    EXPECT_EQ(run.mediationStarts, 0);
    // The timeout resumes the game exactly once, so a form that hangs cannot leave it frozen.
    EXPECT_EQ(run.timeScales, (std::vector<float>{0.0f, 1.0f}));
    EXPECT_EQ(engine::Time::timeScale, 1.0f);
    EXPECT_TRUE(recording->calls.empty());
    EXPECT_TRUE(log.Contains("the consent form did not answer within 30 s"));
    // The simulated service accepts the answer, but the step has given up, so mediation must still
    // not start.
    EXPECT_TRUE(consent->Answer(true)); // the player answers at last: too late, ignored
    app.RunFrames(1);
    EXPECT_TRUE(log.Contains("answered after its time ran out"));
    EXPECT_TRUE(recording->calls.empty());
}

TEST_F(ConsentStep, AFormErrorResumesTheGameAndStartsMediation)
{
    platform::SimConsentConfig config;
    config.required = true;
    config.formError = true;
    const ConsentRun run = Run(config, 2.0);
    // An error lets mediation start, whereas a form that never answers does not.
    EXPECT_EQ(run.mediationStarts, 1);
    EXPECT_EQ(run.timeScales, (std::vector<float>{0.0f, 1.0f}));
    EXPECT_TRUE(log.Contains("ump error:consent form failed to load"));
}

TEST_F(ConsentStep, AnUpdateErrorStillStartsMediationAndNeverPauses)
{
    platform::SimConsentConfig config;
    config.updateError = true;
    const ConsentRun run = Run(config, 2.0);
    EXPECT_EQ(run.mediationStarts, 1);
    // The update fails before the form stage is reached, and pausing belongs to that stage.
    EXPECT_TRUE(run.timeScales.empty());
    EXPECT_EQ(recording->calls.front(), "consent false"); // nobody consented
    EXPECT_TRUE(log.Contains("ump error:consent information update failed"));
}

// The rating sheet, falling back to the store page.
class Review : public SdkRig
{
protected:
    // Makes a new store recorder each time, so urls starts empty for each case.
    void Use(platform::SimReviewConfig config)
    {
        store = std::make_shared<platform::RecordingStoreService>();
        QuorvexSDK::SdkServices chosen;
        chosen.review = std::make_shared<platform::SimulatedReviewService>(config);
        chosen.store = store;
        QuorvexSDK::SdkServices::Set(chosen);
    }
    std::shared_ptr<platform::RecordingStoreService> store;
};

TEST_F(Review, EitherStageFailingOpensTheStorePageOnceAndOfflineNothing)
{
    engine::Application::identifier = "com.quorvex.tumbla";
    // An error of 0 means that stage succeeds. The second row fails the request and the third the
    // launch, and each opens the store once. The last row also carries a request error, so its 0
    // store opens come from being offline and not from a flow that went well.
    const struct
    {
        int requestError;
        int launchError;
        bool offline;
        size_t storeOpens;
    } cases[] = {{0, 0, false, 0}, {1, 0, false, 1}, {0, 3, false, 1}, {5, 0, true, 0}};
    for (const auto& c : cases) {
        QuorvexSDK::ResetSdkState();
        platform::SimReviewConfig config;
        config.requestError = c.requestError;
        config.launchError = c.launchError;
        Use(config);
        engine::Application::internetReachability = c.offline
                                                        ? engine::NetworkReachability::NotReachable
                                                        : engine::NetworkReachability::ReachableViaLocalAreaNetwork;
        QuorvexSDK::InAppReview::Instance()->RequestReviewFlow();
        // Long enough for the simulated request and launch to answer one after the other.
        app.RunSeconds(4);
        EXPECT_EQ(store->urls.size(), c.storeOpens) << c.requestError << c.launchError << c.offline;
        if (c.storeOpens == 1) {
            EXPECT_EQ(store->urls[0], "market://details?id=com.quorvex.tumbla");
        }
    }
    // Checked once after the loop, since the log gathers the lines of all the cases.
    EXPECT_TRUE(log.Contains("In-App Review đã hiển thị thành công!"));
    EXPECT_TRUE(log.Contains("NetworkError"));
}

TEST_F(Review, TheStoreLinkEncodesTheIdentifierAndTheWifiLinkIsOnlyRecorded)
{
    Use({});
    auto* review = QuorvexSDK::InAppReview::Instance();
    review->storeScheme = "https";
    review->storeHost = "store.example/apps";
    // The identifier is static engine state shared by all tests, so it is put back once the link
    // has been built.
    const std::string saved = engine::Application::identifier;
    engine::Application::identifier = "com.x&y=1/../z";
    // The & becomes %26, = becomes %3D and / becomes %2F, while dots need no encoding. Left as it
    // is, "&y=1" would be read as a second parameter and the id would end at "com.x".
    EXPECT_EQ(review->StoreUrl(), "https://store.example/apps/details?id=com.x%26y%3D1%2F..%2Fz");
    engine::Application::identifier = saved;
    QuorvexSDK::NativeUtils::GoToWifiSetting();
    EXPECT_EQ(store->settings, (std::vector<std::string>{"android.settings.WIFI_SETTINGS"}));
}

TEST_F(SdkRig, AConsentUpdateThatNeverAnswersStartsMediationAfterItsRealTimeTimeout)
{
    // This service keeps the callback and never calls it by itself, so the test decides when, or
    // whether, the update answers.
    auto consent = std::make_shared<platform::RecordingConsentService>();
    QuorvexSDK::SdkServices chosen;
    chosen.consent = consent;
    QuorvexSDK::SdkServices::Set(chosen);
    auto& step = engine::GameObject::Create("ConsentManager").AddComponent<ConsentManager>();
    int starts = 0, pauses = 0;
    step.InitConsent([&] { ++starts; }, [&] { ++pauses; }, [] {});
    engine::Time::timeScale = 0.0f; // a pause elsewhere does not hold the timeout
    // Half a second short of the limit; the next run ends half a second past it, so the start has
    // to fall in between.
    app.RunSeconds(ConsentManager::INFO_TIMEOUT_SECONDS - 0.5);
    EXPECT_EQ(starts, 0);
    app.RunSeconds(1.0);
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(pauses, 0);
    // Asserted because calling an empty std::function on the next line would throw.
    ASSERT_TRUE(consent->updateDone);
    // nullopt reports success, which in time would have led on to the form and its pause; that is
    // why pauses is checked again as well as starts.
    consent->updateDone(std::nullopt); // too late: ignored
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(pauses, 0);
    EXPECT_TRUE(log.Contains("answered after its time ran out"));
}
