#include "SdkRig.h"

#include "app/FunnelReport.h"

using platform::AdFormat;
using platform::SimMediationConfig;

// Every scripted fault of the simulated mediation against a caller written as the game's are (a
// reward only on true): one answer each time, a grant exactly when a reward of that show arrived in
// time, nothing left open, and a trace the funnel report accepts.
TEST_F(SdkRig, EveryRewardedFlowAnswersOnceAndGrantsOnlyOnARealReward)
{
    const char* results[] = {"ok", "display_fail", "never", "duplicate_displayed", "duplicate_hidden"};
    const char* rewards[] = {"granted", "closed_early", "after_hidden", "late", "duplicate", "never"};
    const char* focuses[] = {"closed_first", "focus_first", "none"};
    for (const char* result : results)
        for (const char* reward : rewards)
            for (const char* focus : focuses) {
                const std::string name = std::string(result) + "/" + reward + "/" + focus;
                QuorvexSDK::ResetSdkState();
                trace.Clear();
                SimMediationConfig config;
                SimMediationConfig::Show show;
                show.result = result;
                show.reward = reward;
                show.focus = focus;
                show.duration = 2.0;
                config.Of(AdFormat::Rewarded).show.entries = {show};
                UseServices(std::move(config));
                StartMediation();
                int answers = 0, grants = 0;
                manager->ShowRewarded([&](bool ok) {
                    ++answers;
                    grants += ok ? 1 : 0;
                });
                app.RunSeconds(9);
                const bool shown = std::string(result) != "display_fail" && std::string(result) != "never";
                const bool rewardInTime = std::string(reward) == "granted" || std::string(reward) == "after_hidden" ||
                                          std::string(reward) == "duplicate";
                EXPECT_EQ(answers, 1) << name;
                EXPECT_EQ(grants, shown && rewardInTime ? 1 : 0) << name;
                EXPECT_FALSE(QuorvexSDK::MediationManager::IsShowingAds) << name;
                const auto report = app::FunnelReport::FromEvents(trace.events);
                EXPECT_TRUE(report.breaches.empty()) << name << ": " << report.breaches.front();
                engine::Destroy(&manager->gameObject());
                engine::Destroy(&services->gameObject());
                app.RunFrames(1);
                mediation.reset();
            }
}
