/*
 * Checks the life of a single tween: when it reads its start, which clock and update phase drive
 * it, how loops and delays consume time, and in what order its callbacks fire. Probe supplies a
 * linear tween on its own float and can log six callbacks by name, so a test compares a number and
 * a list of words. HeadlessApp moves time by a fixed step per RunFrames call, while RunFrame takes
 * a chosen length for hitches. The app is created before the tweens, and a later app in the same
 * process starts with none of them.
 */
#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/ObjectApi.h"
#include "engine/scenes/SceneManager.h"
#include "engine/tween/DOTween.h"
#include "engine/tween/DOVirtual.h"
#include "engine/tween/TransformTweens.h"
#include "support/HeadlessApp.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

using namespace engine;

namespace {

// A float the tests animate, with a log of callback names.
struct Probe
{
    float value = 0.0f;
    std::vector<std::string> log;

    // The getter and setter hold `this`, so the Probe has to stay in place while the tween can
    // run. Linear easing is set here so that expected values are simple fractions.
    Tween To(float end, float duration)
    {
        return DOTween::To<float>([this] { return value; }, [this](float v) { value = v; }, end, duration)
            .SetEase(Ease::Linear);
    }
    // Works on the handle and returns it, so a test can wrap a tween that already has its loops,
    // delay or clock set. A word appears in the log once per call, which makes repeats visible.
    Tween Logged(Tween tween)
    {
        return tween.OnStart([this] { log.push_back("start"); })
            .OnPlay([this] { log.push_back("play"); })
            .OnUpdate([this] { log.push_back("update"); })
            .OnStepComplete([this] { log.push_back("step"); })
            .OnComplete([this] { log.push_back("complete"); })
            .OnKill([this] { log.push_back("kill"); });
    }
    int Count(const std::string& name) const { return static_cast<int>(std::count(log.begin(), log.end(), name)); }
};

using Log = std::vector<std::string>;

} // namespace

TEST(Tween, StartValueIsReadAtTheFirstUpdateNotAtCreation)
{
    testing_support::HeadlessApp app{0.1f};
    Probe p;
    p.To(10.0f, 1.0f);
    // Changed between creation and the first frame. The tween starts from this 5, so a tenth of
    // the way to 10 is 5.5, not the 1.0 that a start of 0 would give.
    p.value = 5.0f;
    app.RunFrames(1);
    EXPECT_NEAR(p.value, 5.5f, 1e-5f);
}

TEST(Tween, CreatedDuringAPauseStartsFromTheValueAtResume)
{
    testing_support::HeadlessApp app{0.1f};
    Time::timeScale = 0.0f;
    Probe p;
    p.Logged(p.To(10.0f, 1.0f));
    app.RunFrames(3);
    p.value = 3.0f; // moved by the game while paused
    app.RunFrames(2);
    EXPECT_TRUE(p.log.empty()) << "no update at all while frozen, not even OnStart";
    EXPECT_FLOAT_EQ(p.value, 3.0f);
    Time::timeScale = 1.0f;
    app.RunFrames(1);
    // The frozen frames used up none of the duration: the first running frame is the first tenth
    // of the way from 3 to 10, which is 3.7.
    EXPECT_NEAR(p.value, 3.0f + 7.0f * 0.1f, 1e-5f);
}

TEST(Tween, TimeScaleZeroFreezesScaledTweensWhileRealTimeOnesRun)
{
    testing_support::HeadlessApp app{0.1f};
    Probe scaled, real;
    scaled.To(1.0f, 1.0f);
    // SetUpdate(true) puts this tween on real time, so five frames bring it to 0.5 while its
    // scaled twin stays at 0.
    real.To(1.0f, 1.0f).SetUpdate(true);
    Time::timeScale = 0.0f;
    app.RunFrames(5);
    EXPECT_FLOAT_EQ(scaled.value, 0.0f);
    EXPECT_NEAR(real.value, 0.5f, 1e-5f);
}

TEST(Tween, RealTimeIsTheLiveClockUncappedWithoutTimeAwayInBackground)
{
    testing_support::HeadlessApp app{0.1f};
    Probe scaled, real;
    // Ten units in ten seconds is one unit per second, so each value below reads directly as the
    // seconds its tween has received.
    scaled.To(10.0f, 10.0f);
    real.To(10.0f, 10.0f).SetUpdate(true);
    app.RunFrame(1.0); // a hitch: game time is capped at maximumDeltaTime, real time is not
    EXPECT_NEAR(scaled.value, Time::maximumDeltaTime, 1e-4f);
    EXPECT_NEAR(real.value, 1.0f, 1e-5f);

    app.runtime.SendApplicationPause(true);
    // The clock moves while the app is paused. Counting these 30 s would have finished the
    // ten-second tween; instead the next half second takes it from 1.0 to 1.5.
    app.AdvanceClock(30.0);
    app.runtime.SendApplicationPause(false);
    app.RunFrame(0.5);
    EXPECT_NEAR(real.value, 1.5f, 1e-5f);
}

TEST(Tween, LoopTypesAtAQuarterIntoTheSecondLoopAndAtTheEnd)
{
    const struct
    {
        LoopType type;
        float atOneAndAQuarter;
        float atEnd;
    } cases[] = {
        {LoopType::Restart, 2.5f, 10.0f},
        {LoopType::Yoyo, 7.5f, 10.0f},         // the second loop plays backwards
        {LoopType::Incremental, 12.5f, 30.0f}, // each loop starts where the last ended
    };
    for (const auto& c : cases) {
        testing_support::HeadlessApp app{0.25f};
        Probe p;
        p.To(10.0f, 1.0f).SetLoops(3, c.type);
        // Five frames of 0.25 s reach 1.25 loops. Restart is at 2.5 again, Yoyo has come back from
        // 10 to 7.5, and Incremental stands at 10 + 2.5.
        app.RunFrames(5);
        EXPECT_NEAR(p.value, c.atOneAndAQuarter, 1e-4f) << static_cast<int>(c.type);
        // 3.75 s is past the three loops. Yoyo ends at 10 because its third loop runs forwards; an
        // even number of loops would end at the start.
        app.RunFrames(10);
        EXPECT_NEAR(p.value, c.atEnd, 1e-4f) << static_cast<int>(c.type);
    }
}

TEST(Tween, OneLongFrameFiresOneStepCompletePerLoopFinished)
{
    testing_support::HeadlessApp app{0.1f};
    Probe p;
    p.Logged(p.To(1.0f, 0.1f).SetLoops(5).SetUpdate(true));
    // 0.35 s covers three loops of 0.1 s and half of the fourth. The value is written and OnUpdate
    // called once for the frame, then one step follows per finished loop.
    app.RunFrame(0.35);
    EXPECT_EQ(p.log, (Log{"start", "play", "update", "step", "step", "step"}));
    EXPECT_NEAR(p.value, 0.5f, 1e-4f);
    p.log.clear();
    app.RunFrame(0.3);
    // The total of 0.65 s passes the end at 0.5 s, so just the two loops that were left report a
    // step, followed by complete and kill.
    EXPECT_EQ(p.log, (Log{"update", "step", "step", "complete", "kill"}));
    EXPECT_FLOAT_EQ(p.value, 1.0f);
}

TEST(Tween, CallbacksFireInOrderAcrossALifetime)
{
    testing_support::HeadlessApp app{0.1f};
    Probe p;
    Tween t = p.Logged(p.To(1.0f, 0.2f));
    app.RunFrames(3);
    // Two frames of 0.1 s finish the tween, and the step of the last loop comes before complete.
    // The third frame adds nothing to the log.
    EXPECT_EQ(p.log, (Log{"start", "play", "update", "update", "step", "complete", "kill"}));
    EXPECT_FALSE(t.IsActive());
}

TEST(Tween, LoopCountsAreNormalisedAndLockedOnceRunning)
{
    testing_support::HeadlessApp app{0.1f};
    Probe p;
    // Zero loops count as one, and a negative count means endless, which Duration reports as
    // infinity.
    EXPECT_FLOAT_EQ(p.To(1.0f, 0.5f).SetLoops(0).Duration(), 0.5f);
    EXPECT_TRUE(std::isinf(p.To(1.0f, 0.5f).SetLoops(-7).Duration()));
    Tween running = p.To(1.0f, 0.5f);
    app.RunFrames(1);
    // Four loops would make the duration 2.0 s. Once the tween has run a frame, the call leaves it
    // at 0.5.
    running.SetLoops(4).SetDelay(3.0f);
    EXPECT_FLOAT_EQ(running.Duration(), 0.5f);
}

TEST(Tween, KillWithCompleteJumpsToTheEndAndFiresOnCompleteOnce)
{
    testing_support::HeadlessApp app{0.1f};
    Transform& t = GameObject::Create("Button").transform();
    Log log;
    DOMove(t, {4.0f, 0.0f, 0.0f}, 1.0f)
        .OnStepComplete([&] { log.push_back("step"); })
        .OnComplete([&] { log.push_back("complete"); })
        .OnKill([&] { log.push_back("kill"); });
    app.RunFrames(2);
    // The return value is the number of tweens killed. Completing this way skips OnStepComplete,
    // and the frames that follow do not bring a second OnComplete.
    EXPECT_EQ(DOKill(t, true), 1);
    EXPECT_EQ(t.position(), Vector3(4.0f, 0.0f, 0.0f));
    app.RunFrames(3);
    EXPECT_EQ(log, (Log{"complete", "kill"}));
}

TEST(Tween, KillWithCompleteJustKillsAnInfiniteLoop)
{
    testing_support::HeadlessApp app{0.1f};
    Transform& t = GameObject::Create("Pulse").transform();
    Log log;
    DOScale(t, 2.0f, 1.0f)
        .SetEase(Ease::Linear)
        .SetLoops(-1)
        .OnComplete([&] { log.push_back("complete"); })
        .OnKill([&] { log.push_back("kill"); });
    app.RunFrames(5);
    // An endless loop has no end to jump to, so the request to complete is dropped: the scale
    // stays at 1.5, halfway from 1 to 2, and OnComplete is not called.
    DOTween::Kill(t, true);
    EXPECT_EQ(log, (Log{"kill"}));
    EXPECT_NEAR(t.localScale().x, 1.5f, 1e-4f);
}

TEST(Tween, KillFindsTweensByTargetOrIdOnly)
{
    testing_support::HeadlessApp app{0.1f};
    Transform& a = GameObject::Create("A").transform();
    Transform& b = GameObject::Create("B").transform();
    Tween onA = DOScale(a, 2.0f, 1.0f);
    Tween onB = DOScale(b, 2.0f, 1.0f);
    // This tween animates no object, so it is reached through its id. No frame runs in this test,
    // so the null callback is not needed for a report.
    Tween tagged = DOVirtual::Float(0.0f, 1.0f, 1.0f, nullptr).SetId("intro");
    EXPECT_EQ(DOTween::Kill(a), 1);
    EXPECT_EQ(DOTween::Kill("intro"), 1);
    EXPECT_FALSE(onA.IsActive());
    EXPECT_FALSE(tagged.IsActive());
    EXPECT_TRUE(onB.IsActive());
    // One tween is left at this point, the one on b, since the two calls above removed one each.
    EXPECT_EQ(DOTween::KillAll(), 1);
    EXPECT_EQ(DOTween::TotalActiveTweens(), 0);
}

TEST(Tween, DestroyedTargetEndsQuietly)
{
    testing_support::HeadlessApp app{0.1f};
    GameObject& go = GameObject::Create("Coin");
    Log log;
    Tween t =
        DOMove(go.transform(), {0.0f, 5.0f, 0.0f}, 1.0f).OnComplete([&] { log.push_back("complete"); }).OnKill([&] {
            log.push_back("kill");
        });
    app.RunFrames(2);
    Destroy(&go);
    // Twenty frames reach beyond the one-second duration, so a tween that kept running without its
    // object would have logged complete.
    app.RunFrames(20);
    EXPECT_EQ(log, (Log{"kill"}));
    EXPECT_FALSE(t.IsActive());
}

TEST(Tween, AGetterOrSetterThatThrowsEndsTheTweenWithoutOnComplete)
{
    testing_support::HeadlessApp app{0.1f};
    LogCapture capture;
    Log log;
    int writes = 0;
    DOTween::To<float>([] { return 0.0f; },
                       [&](float) {
                           // The first write succeeds and the second throws. The count staying at
                           // 2 after twenty frames shows that the tween was ended and not retried.
                           if (++writes == 2)
                               throw std::runtime_error("target gone");
                       },
                       1.0f, 1.0f)
        .OnComplete([&] { log.push_back("complete"); })
        .OnKill([&] { log.push_back("kill"); });
    app.RunFrames(20);
    EXPECT_EQ(writes, 2);
    EXPECT_EQ(log, (Log{"kill"}));
    EXPECT_TRUE(capture.Contains(LogLevel::Warning, "target gone"));
}

TEST(Tween, ACallbackThatThrowsIsLoggedAndTheTweenCarriesOn)
{
    testing_support::HeadlessApp app{0.1f};
    LogCapture capture;
    Probe p;
    bool completed = false;
    // The callback throws on each update, yet the value still reaches 1 and OnComplete runs. The
    // id set here is what names the tween in the logged error.
    p.To(1.0f, 0.3f).SetId("counter").OnUpdate([] { throw std::runtime_error("bad label"); }).OnComplete([&] {
        completed = true;
    });
    app.RunFrames(4);
    EXPECT_TRUE(completed);
    EXPECT_FLOAT_EQ(p.value, 1.0f);
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "'counter' OnUpdate threw: bad label"));
}

TEST(Tween, ATweenCreatedByACallbackWaitsForTheNextUpdate)
{
    testing_support::HeadlessApp app{0.1f};
    Probe first, second;
    // Created while the first tween's update is in progress. The new tween gets no time in that
    // frame, so its log stays empty until the second one.
    first.To(1.0f, 0.1f).OnComplete([&] { second.Logged(second.To(1.0f, 1.0f)); });
    app.RunFrames(1);
    EXPECT_TRUE(second.log.empty());
    app.RunFrames(1);
    EXPECT_EQ(second.log, (Log{"start", "play", "update"}));
}

TEST(Tween, DelayRunsFirstAndTheStartValueIsReadWhenItEnds)
{
    testing_support::HeadlessApp app{0.1f};
    Probe p;
    p.Logged(p.To(10.0f, 1.0f).SetDelay(0.25f));
    app.RunFrames(2);
    EXPECT_TRUE(p.log.empty());
    // Set during the delay, which logs nothing. The third frame spends 0.05 s on the rest of the
    // 0.25 s delay and 0.05 s on the tween: 2 + 8 × 0.05 = 2.4.
    p.value = 2.0f;
    app.RunFrames(1); // 0.05 s of the tween itself in this frame
    EXPECT_EQ(p.log, (Log{"start", "play", "update"}));
    EXPECT_NEAR(p.value, 2.0f + 8.0f * 0.05f, 1e-4f);
}

TEST(Tween, ZeroDurationCompletesOnItsFirstUpdate)
{
    testing_support::HeadlessApp app{0.1f};
    Probe p;
    p.Logged(p.To(7.0f, 0.0f));
    // No length does not mean an immediate jump: the value changes on the first update, which then
    // goes through the full set of callbacks at once.
    EXPECT_FLOAT_EQ(p.value, 0.0f);
    app.RunFrames(1);
    EXPECT_FLOAT_EQ(p.value, 7.0f);
    EXPECT_EQ(p.log, (Log{"start", "play", "update", "step", "complete", "kill"}));
}

TEST(Tween, PausePlayRestartAndComplete)
{
    testing_support::HeadlessApp app{0.1f};
    Probe p;
    // A finished tween is killed by default, which would leave nothing to inspect after Complete.
    Tween t = p.To(1.0f, 1.0f).SetAutoKill(false);
    app.RunFrames(2);
    t.Pause();
    EXPECT_FALSE(t.IsPlaying());
    app.RunFrames(3);
    EXPECT_NEAR(p.value, 0.2f, 1e-5f);
    t.Play();
    app.RunFrames(1);
    EXPECT_NEAR(p.value, 0.3f, 1e-5f);
    // Rewinds at once, without waiting for a frame, so the value is back at 0 on the next line.
    t.Restart();
    EXPECT_FLOAT_EQ(p.value, 0.0f);
    app.RunFrames(1);
    EXPECT_NEAR(p.value, 0.1f, 1e-5f);
    t.Complete();
    EXPECT_FLOAT_EQ(p.value, 1.0f);
    EXPECT_TRUE(t.IsActive()) << "not auto-killed: stays alive, complete and paused";
    EXPECT_TRUE(t.IsComplete());
    EXPECT_FALSE(t.IsPlaying());
}

namespace {
// Records the probe's value as LateUpdate sees it.
struct LateWatcher : MonoBehaviour
{
    Probe* normal = nullptr;
    Probe* late = nullptr;
    std::vector<std::pair<float, float>> seen;

protected:
    void LateUpdate() override { seen.emplace_back(normal->value, late->value); }
};
} // namespace

TEST(Tween, UpdateTypesAdvanceInTheirOwnPhase)
{
    testing_support::HeadlessApp app{0.1f};
    Probe normal, late, fixed;
    auto& watcher = app.Spawn<LateWatcher>();
    watcher.normal = &normal;
    watcher.late = &late;
    app.RunFrames(1); // the watcher starts
    normal.To(1.0f, 1.0f);
    late.To(1.0f, 1.0f).SetUpdate(UpdateType::Late);
    fixed.To(1.0f, 1.0f).SetUpdate(UpdateType::Fixed);
    app.RunFrames(1);
    // The watcher ran in both frames. Entry 0 dates from before the tweens existed, so entry 1 is
    // the one to compare.
    ASSERT_EQ(watcher.seen.size(), 2u);
    EXPECT_NEAR(watcher.seen[1].first, 0.1f, 1e-5f) << "Normal tweens move before LateUpdate";
    EXPECT_FLOAT_EQ(watcher.seen[1].second, 0.0f) << "Late tweens move after it";
    EXPECT_NEAR(late.value, 0.1f, 1e-5f);
    // With the time scale at 0 no fixed steps are taken, so the frames below leave this value
    // where it is.
    EXPECT_NEAR(fixed.value, 0.1f, 1e-4f); // five 0.02 s steps
    Time::timeScale = 0.0f;
    app.RunFrames(3);
    EXPECT_NEAR(fixed.value, 0.1f, 1e-4f);
}

TEST(Tween, RotateModes)
{
    const struct
    {
        float startZ;
        float endZ;
        RotateMode mode;
        float halfwayZ; // eulerAngles().z, in [0, 360)
    } cases[] = {
        {350.0f, 10.0f, RotateMode::Fast, 0.0f},           // shortest way, through 360
        {10.0f, 350.0f, RotateMode::Fast, 0.0f},           // and back through 0
        {0.0f, 360.0f, RotateMode::FastBeyond360, 180.0f}, // a full turn
        {0.0f, 360.0f, RotateMode::Fast, 0.0f},            // 360 is 0: no turn at all
        {0.0f, 450.0f, RotateMode::Fast, 45.0f},           // end wrapped to 90
    };
    for (const auto& c : cases) {
        testing_support::HeadlessApp app{0.25f};
        Transform& t = GameObject::Create("Wheel").transform();
        t.SetEulerAngles({0.0f, 0.0f, c.startZ});
        DORotate(t, {0.0f, 0.0f, c.endZ}, 1.0f, c.mode).SetEase(Ease::Linear);
        app.RunFrames(2);
        const float z = t.eulerAngles().z;
        // Measures the distance around the circle. A result of 359.98 against an expected 0 gives
        // min(359.98, 0.02) = 0.02 and passes, where a plain difference would fail.
        EXPECT_NEAR(std::min(std::fabs(z - c.halfwayZ), 360.0f - std::fabs(z - c.halfwayZ)), 0.0f, 0.05f)
            << c.startZ << " -> " << c.endZ;
    }
}

TEST(Tween, AxisShortcutsLeaveTheOtherAxesToTheGame)
{
    testing_support::HeadlessApp app{0.25f};
    Transform& t = GameObject::Create("Platform").transform();
    DOMoveX(t, 4.0f, 1.0f).SetEase(Ease::Linear);
    // Set after the tween was created. The tween writes x alone, so y keeps this 7 while x reaches
    // half of 4.
    t.SetPosition({0.0f, 7.0f, 0.0f});
    app.RunFrames(2);
    EXPECT_EQ(t.position(), Vector3(2.0f, 7.0f, 0.0f));
}

TEST(Tween, RelativeEndIsAddedToTheStart)
{
    testing_support::HeadlessApp app{0.25f};
    Probe p;
    p.value = 3.0f;
    // Makes the 2 a distance instead of a destination, so the tween ends at 3 + 2 = 5 rather than
    // going down to 2.
    p.To(2.0f, 0.5f).SetRelative();
    app.RunFrames(2);
    EXPECT_FLOAT_EQ(p.value, 5.0f);
}

TEST(Tween, TweensSurviveSceneLoadsAndAFreshRuntimeStartsEmpty)
{
    // Registered before any app of this test exists and kept across both of them, which is why the
    // test clears the registry itself at the end.
    SceneManager::Register("Next", [](const Scene&) {});
    {
        testing_support::HeadlessApp app{0.1f};
        Probe p;
        DOVirtual::Float(0.0f, 1.0f, 1.0f, [&](float v) { p.value = v; });
        SceneManager::LoadScene("Next");
        app.RunFrames(3);
        EXPECT_EQ(SceneManager::GetActiveScene().name, "Next");
        // No ease is set, so the default applies: 1 - (1 - 0.3)² = 0.51. The load in between
        // neither ended the tween nor restarted it.
        EXPECT_NEAR(p.value, 0.51f, 1e-4f); // OutQuad at 0.3
        EXPECT_EQ(DOTween::TotalActiveTweens(), 1);
    }
    testing_support::HeadlessApp fresh{0.1f};
    EXPECT_EQ(DOTween::TotalActiveTweens(), 0);
    SceneManager::ClearRegistry();
}

TEST(Tween, CallbacksMayKillCompleteOrCreateTweensSafely)
{
    testing_support::HeadlessApp app{0.1f};
    Probe a, b, c;
    // Declared empty first, so that the lambda can refer to the handle that the whole chain is
    // assigned to afterwards.
    Tween selfKilling;
    selfKilling = a.To(1.0f, 1.0f).OnUpdate([&] { selfKilling.Kill(); }).OnKill([&] { a.log.push_back("kill"); });
    Tween completing;
    completing = b.To(1.0f, 1.0f).OnComplete([&] {
        completing.Kill();
        DOTween::KillAll();
        // Added after KillAll, so c is the one tween that remains. It ends on the next frame,
        // which brings the count to 0.
        c.To(1.0f, 0.1f).OnKill([&] { c.log.push_back("kill"); });
    });
    app.RunFrames(1);
    EXPECT_EQ(a.log, (Log{"kill"}));
    EXPECT_FALSE(selfKilling.IsActive());
    completing.Complete(); // outside the update loop: OnComplete kills everything, then adds c
    EXPECT_FLOAT_EQ(b.value, 1.0f);
    EXPECT_FALSE(completing.IsActive());
    EXPECT_EQ(DOTween::TotalActiveTweens(), 1);
    app.RunFrames(1);
    EXPECT_EQ(c.log, (Log{"kill"}));
    EXPECT_EQ(DOTween::TotalActiveTweens(), 0);
}

TEST(Tween, APausedTweenStillEndsWhenItsTargetDies)
{
    testing_support::HeadlessApp app{0.1f};
    GameObject& go = GameObject::Create("Popup");
    bool killed = false;
    Tween t = DOScale(go.transform(), 1.1f, 0.3f).SetUpdate(true).OnKill([&] { killed = true; });
    t.Pause();
    Destroy(&go);
    // A paused tween receives no time, but its target is still checked, so its OnKill runs
    // although it did not advance.
    app.RunFrames(2);
    EXPECT_TRUE(killed);
    EXPECT_FALSE(t.IsActive());
}
