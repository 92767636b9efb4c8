/*
 * Checks that going offline shows a dialog and blocks play under a reason of its own, and that
 * coming back online, or destroying the check, gives back that reason alone. The network state is
 * a process-wide value which the tests set directly, and a frame has to run before the check
 * reacts to it. The frame rate label and the filling of the loading bar are tested here too.
 */
#include "game/tumbla/screens/SystemCheck.h"
#include "game/core/PlayGate.h"
#include "game/tumbla/screens/LoadingScene.h"

#include "support/HeadlessApp.h"

#include "engine/core/ObjectApi.h"
#include "engine/core/Time.h"
#include "engine/services/Application.h"
#include "engine/ui/Image.h"

#include <gtest/gtest.h>

namespace {

class SystemCheckTest : public ::testing::Test
{
protected:
    void SetUp() override { PlayGate::Reset(); }
    // One test ends offline, so the reachability is put back as well; otherwise the next test
    // would begin without a network.
    void TearDown() override
    {
        PlayGate::Reset();
        engine::Time::timeScale = 1.0f;
        engine::Application::internetReachability = engine::NetworkReachability::ReachableViaLocalAreaNetwork;
    }
    void Network(bool online)
    {
        engine::Application::internetReachability = online ? engine::NetworkReachability::ReachableViaLocalAreaNetwork
                                                           : engine::NetworkReachability::NotReachable;
        app.RunFrames(1);
    }
    // The fields are set before the caller runs the first frame. The dialog starts hidden, so
    // finding it active later proves that the check showed it.
    SystemCheck& Spawn(bool inLoadingScene)
    {
        dialog = &engine::GameObject::Create("NoInternet");
        dialog->SetActive(false);
        auto& check = app.Spawn<SystemCheck>("SystemCheck");
        check.isLoading = inLoadingScene;
        check._internetDailog = dialog;
        return check;
    }

    testing_support::HeadlessApp app;
    engine::GameObject* dialog = nullptr;
};

} // namespace

// No game manager in this scene: the check holds and gives back only its own reason.
TEST_F(SystemCheckTest, OutsideTheGameSceneItBlocksAndRestoresOnlyItsOwnReason)
{
    auto& check = Spawn(false);
    app.RunFrames(1);
    // The foreign reason is blocked before the network drops, so a check that cleared the whole
    // gate on coming back would be caught.
    PlayGate::Block("level_ended", true); // a level already over stays blocked
    Network(false);
    EXPECT_TRUE(dialog->activeSelf());
    EXPECT_FALSE(check.IsConnectInternet());
    EXPECT_EQ(PlayGate::Reasons(), "level_ended,offline");
    Network(true);
    EXPECT_FALSE(dialog->activeSelf());
    EXPECT_EQ(PlayGate::Reasons(), "level_ended");
    PlayGate::Block("level_ended", false);
    EXPECT_TRUE(PlayGate::CanPlay());
}

TEST_F(SystemCheckTest, OnTheLoadingSceneOfflinePausesEverythingUntilBackOnline)
{
    Spawn(true);
    app.RunFrames(1);
    Network(false);
    EXPECT_EQ(engine::Time::timeScale, 0.0f);
    Network(true);
    EXPECT_EQ(engine::Time::timeScale, 1.0f);
    EXPECT_TRUE(PlayGate::CanPlay());
}

TEST_F(SystemCheckTest, TheDialogGoingWithItsSceneGivesBackItsReason)
{
    auto& check = Spawn(false);
    app.RunFrames(1);
    Network(false);
    // The network stays down here, so only the destruction can release the reason.
    engine::Destroy(&check.gameObject());
    app.RunFrames(1);
    EXPECT_TRUE(PlayGate::CanPlay());
}

TEST_F(SystemCheckTest, TheFrameRateLabelIsSampledOnceASecond)
{
    auto& holder = engine::GameObject::Create("SystemCheck");
    // The component is added to an inactive object so that _showFPS is set before activation.
    holder.SetActive(false);
    auto& check = holder.AddComponent<SystemCheck>();
    check._showFPS = true;
    holder.SetActive(true);
    // Half a second is less than one sampling period, so the label is still empty. After 1.5
    // seconds in all, one sample has been taken.
    app.RunSeconds(0.5);
    EXPECT_EQ(check.Fps(), "");
    app.RunSeconds(1.0);
    EXPECT_EQ(check.Fps(), "FPS: 60");
}

TEST(LoadingSceneTest, TheBarFillsInFiveStepsOfATenthOfASecond)
{
    testing_support::HeadlessApp app;
    auto& image = engine::GameObject::Create("Bar").AddComponent<engine::Image>();
    app.Spawn<LoadingScene>().loadingImg = &image;
    app.RunFrames(1);
    EXPECT_NEAR(image.fillAmount(), 0.3f, 1e-5);
    // Just over a tenth of a second lets one further step happen, from 0.3 to 0.6. Another half
    // second covers the remaining steps.
    app.RunSeconds(0.11);
    EXPECT_NEAR(image.fillAmount(), 0.6f, 1e-5);
    app.RunSeconds(0.5);
    EXPECT_EQ(image.fillAmount(), 1.0f);
}
