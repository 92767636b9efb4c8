/*
 * Builds sequences and virtual tweens on a headless app that moves time by a fixed step per frame,
 * then compares the animated floats and the callback logs with values worked out by hand. Building
 * a chain plays nothing; the playhead moves when RunFrames is called, so each check stands for a
 * known time. Value supplies linear tweens, which makes an expected number a plain fraction of
 * elapsed time. The lambdas write to locals by reference, so a log shows both the order and the
 * number of calls.
 */
#include "engine/core/GameObject.h"
#include "engine/core/ObjectApi.h"
#include "engine/tween/DOTween.h"
#include "engine/tween/DOVirtual.h"
#include "engine/tween/TransformTweens.h"
#include "support/HeadlessApp.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;
using Log = std::vector<std::string>;

namespace {

struct Value
{
    float v = 0.0f;
    // Both lambdas keep `this`, so a Value has to stay at the same address for as long as its
    // tween can still be updated.
    Tween To(float end, float duration)
    {
        return DOTween::To<float>([this] { return v; }, [this](float x) { v = x; }, end, duration)
            .SetEase(Ease::Linear);
    }
};

} // namespace

TEST(Sequence, AppendJoinIntervalAndCallbackPlaceItemsOnOneTimeline)
{
    testing_support::HeadlessApp app{0.1f};
    Value a, b, c;
    Log log;
    // a [0, 0.25], b joins a [0, 0.45], then 0.2 s of nothing, the callback at 0.65, c [0.65, 0.95].
    Sequence s = DOTween::Sequence()
                     .Append(a.To(1.0f, 0.25f))
                     .Join(b.To(1.0f, 0.45f))
                     .AppendInterval(0.2f)
                     .AppendCallback([&] { log.push_back("callback"); })
                     .Append(c.To(1.0f, 0.3f))
                     .OnComplete([&] { log.push_back("complete"); });
    EXPECT_NEAR(s.Duration(), 0.95f, 1e-5f);
    app.RunFrames(3);
    EXPECT_FLOAT_EQ(a.v, 1.0f);
    // At 0.3 s a's 0.25 s are over while b, which started with it, is at 0.3 / 0.45, about 0.667.
    EXPECT_NEAR(b.v, 0.3f / 0.45f, 1e-4f);
    EXPECT_FLOAT_EQ(c.v, 0.0f);
    c.v = 5.0f; // c reads its start value only when the playhead reaches it
    app.RunFrames(4);
    EXPECT_EQ(log, (Log{"callback"}));
    // At 0.7 s c is 0.05 s into its 0.3 s and heads from 5 to 1, which gives about 4.33. Had it
    // taken its start at creation it would have run from 0.
    EXPECT_NEAR(c.v, 5.0f - 4.0f * (0.05f / 0.3f), 1e-3f);
    app.RunFrames(3);
    EXPECT_EQ(log, (Log{"callback", "complete"}));
    EXPECT_FLOAT_EQ(c.v, 1.0f);
    EXPECT_FALSE(s.IsActive());
}

TEST(Sequence, InsertPrependAndChildDelaysBecomeOffsets)
{
    testing_support::HeadlessApp app{0.1f};
    Value a, b, c;
    Sequence s = DOTween::Sequence()
                     .Insert(0.5f, a.To(1.0f, 0.2f).SetDelay(0.2f)) // [0.7, 0.9]
                     .Prepend(b.To(1.0f, 0.3f));                    // [0, 0.3], the rest moves later
    // Added after Prepend, so its 0.1 s is measured on the timeline as already shifted. The
    // prepended 0.3 s move a from [0.7, 0.9] to [1.0, 1.2], hence the duration of 1.2.
    s.InsertCallback(0.1f, [&] { c.v = 1.0f; });
    EXPECT_NEAR(s.Duration(), 1.2f, 1e-5f);
    app.RunFrames(2);
    EXPECT_NEAR(b.v, 2.0f / 3.0f, 1e-4f);
    EXPECT_FLOAT_EQ(c.v, 1.0f);
    app.RunFrames(8);
    // Ten frames bring the playhead to 1.0 s, exactly where a starts; the eleventh reaches 1.1 s,
    // halfway through its 0.2 s.
    EXPECT_NEAR(a.v, 0.0f, 1e-4f);
    app.RunFrames(1);
    EXPECT_NEAR(a.v, 0.5f, 1e-3f);
}

TEST(Sequence, RestartLoopsReplayChildrenAndCallbacksEveryLoop)
{
    testing_support::HeadlessApp app{0.1f};
    Value a;
    int calls = 0;
    int steps = 0;
    DOTween::Sequence().Append(a.To(1.0f, 0.25f)).AppendCallback([&] { ++calls; }).SetLoops(3).OnStepComplete([&] {
        ++steps;
    });
    app.RunFrames(3); // 0.3: second loop, 0.05 in
    // One loop lasts 0.25 s, so 0.05 s into the second gives 0.05 / 0.25 = 0.2. Three loops end at
    // 0.75 s, before the eighth frame.
    EXPECT_NEAR(a.v, 0.2f, 1e-4f);
    EXPECT_EQ(calls, 1);
    app.RunFrames(5);
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(steps, 3);
    EXPECT_FLOAT_EQ(a.v, 1.0f);
}

TEST(Sequence, YoyoLoopsPlayTheTimelineBackwards)
{
    testing_support::HeadlessApp app{0.25f};
    Value a;
    DOTween::Sequence().Append(a.To(1.0f, 1.0f)).SetLoops(2, LoopType::Yoyo);
    app.RunFrames(5);
    // 1.25 s is a quarter into the backward loop, so a has come down from 1 to 0.75.
    EXPECT_NEAR(a.v, 0.75f, 1e-4f);
    app.RunFrames(3);
    EXPECT_FLOAT_EQ(a.v, 0.0f);
}

TEST(Sequence, NestedTweensAreDrivenByTheSequenceOnly)
{
    testing_support::HeadlessApp app{0.1f};
    Transform& star = GameObject::Create("Star").transform();
    Sequence s = DOTween::Sequence().Append(DOScale(star, 1.8f, 0.3f)).Append(DOScale(star, 1.0f, 0.1f));
    // The two scale tweens belong to the sequence, which counts as a single active tween.
    EXPECT_EQ(DOTween::TotalActiveTweens(), 1);
    EXPECT_EQ(DOKill(star), 0) << "tweens inside a sequence are not found by their target";
    app.RunFrames(5);
    EXPECT_NEAR(star.localScale().x, 1.0f, 1e-4f);
    EXPECT_FALSE(s.IsActive());
}

TEST(Sequence, KillWithCompleteJumpsChildrenToTheEndWithoutSequenceCallbacks)
{
    testing_support::HeadlessApp app{0.1f};
    Value a, b;
    Log log;
    Sequence s = DOTween::Sequence()
                     .Append(a.To(1.0f, 0.5f))
                     .AppendCallback([&] { log.push_back("callback"); })
                     .Append(b.To(2.0f, 0.5f))
                     .OnComplete([&] { log.push_back("complete"); })
                     .OnKill([&] { log.push_back("kill"); });
    app.RunFrames(2);
    // The kill comes at 0.2 s, before b's turn, yet b still jumps to its end value. The callback
    // placed between a and b is skipped; the sequence's own OnComplete and OnKill run, in that
    // order.
    s.Kill(true);
    EXPECT_FLOAT_EQ(a.v, 1.0f);
    EXPECT_FLOAT_EQ(b.v, 2.0f);
    EXPECT_EQ(log, (Log{"complete", "kill"}));
}

TEST(Sequence, ADestroyedChildTargetEndsTheSequenceQuietly)
{
    testing_support::HeadlessApp app{0.1f};
    GameObject& coin = GameObject::Create("Coin");
    Log log;
    DOTween::Sequence()
        .Append(DOMove(coin.transform(), {1.0f, 0.0f, 0.0f}, 0.5f))
        .AppendCallback([&] { log.push_back("callback"); })
        .OnComplete([&] { log.push_back("complete"); })
        .OnKill([&] { log.push_back("kill"); });
    app.RunFrames(2);
    Destroy(&coin);
    // Ten more frames go well past the 0.5 s move, so a late callback or OnComplete would have
    // shown up in the log.
    app.RunFrames(10);
    EXPECT_EQ(log, (Log{"kill"}));
}

TEST(Sequence, ItemsCannotBeAddedOnceItRuns)
{
    testing_support::HeadlessApp app{0.1f};
    LogCapture capture;
    Value a, b;
    Sequence s = DOTween::Sequence().Append(a.To(1.0f, 1.0f));
    app.RunFrames(1);
    // The refused Append leaves the duration at 1.0 rather than 2.0 and reports itself as a
    // warning.
    s.Append(b.To(1.0f, 1.0f));
    EXPECT_NEAR(s.Duration(), 1.0f, 1e-6f);
    EXPECT_TRUE(capture.Contains(LogLevel::Warning, "before its first update"));
}

TEST(DOVirtual, DelayedCallIgnoresTimeScaleUnlessAsked)
{
    testing_support::HeadlessApp app{0.1f};
    int real = 0;
    int scaled = 0;
    DOVirtual::DelayedCall(0.25f, [&] { ++real; });
    DOVirtual::DelayedCall(
        0.25f, [&] { ++scaled; }, false);
    // Five frozen frames are 0.5 s of real time, enough for the 0.25 s call that ignores the time
    // scale. The scaled one starts counting when the scale returns to 1.
    Time::timeScale = 0.0f;
    app.RunFrames(5);
    EXPECT_EQ(real, 1);
    EXPECT_EQ(scaled, 0);
    Time::timeScale = 1.0f;
    app.RunFrames(3);
    EXPECT_EQ(scaled, 1);
}

TEST(DOVirtual, FloatReportsFromTheFirstUpdateNeverAtCreation)
{
    testing_support::HeadlessApp app{0.25f};
    std::vector<float> seen;
    DOVirtual::Float(2.0f, 4.0f, 1.0f, [&](float v) { seen.push_back(v); }).SetEase(Ease::Linear);
    EXPECT_TRUE(seen.empty());
    app.RunFrames(4);
    // The first report is already a quarter of the way, 2 + 2 × 0.25 = 2.5; the start value 2
    // itself is not reported.
    EXPECT_EQ(seen, (std::vector<float>{2.5f, 3.0f, 3.5f, 4.0f}));
}

TEST(Sequence, ACallbackOnlySequenceFiresOnceAtItsFirstUpdate)
{
    testing_support::HeadlessApp app{0.1f};
    int calls = 0;
    DOTween::Sequence().AppendCallback([&] { ++calls; });
    DOVirtual::DelayedCall(0.0f, [&] { ++calls; });
    // Neither has any length, but both wait for an update instead of firing while being created.
    // The extra frames show that they do not fire twice.
    EXPECT_EQ(calls, 0);
    app.RunFrames(3);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(DOTween::TotalActiveTweens(), 0);
}
