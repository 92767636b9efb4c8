/*
 * Runs an Animator through whole frames of 0.1 s and checks the pose, state name and normalized
 * time it leaves behind. The fixture parses one JSON controller and puts it on a small object
 * tree; the tests then play states, set triggers or change the clock and let the app run. The
 * first frame after a state is entered shows its start, so n frames advance it by n - 1 steps, and
 * many of the expected numbers rest on that.
 */
#include "engine/animation/Animator.h"
#include "TintProbe.h"
#include "engine/animation/AnimationSystem.h"
#include "engine/core/Time.h"
#include "support/HeadlessApp.h"

#include <gtest/gtest.h>

using engine::Animator;
using engine::AnimatorController;
using engine::GameObject;
using engine::Time;
using engine::Vector3;

namespace {

// Two states on x: "Slide" moves 0 → 10 over a second, "Hold" keeps x at 20 and grows the
// scale; "Hit" (0.5 s, once) returns to Slide when it ends.
const char* kController = R"({
  "defaultState": "Slide",
  "states": [
    {"name": "Slide", "clip": {"tracks": [
        {"property": "position", "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 1, "value": [10, 0, 0]}]}]}},
    {"name": "Loop", "clip": {"loop": true, "tracks": [
        {"property": "position", "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 1, "value": [10, 0, 0]}]}]}},
    {"name": "Hold", "clip": {"duration": 1, "tracks": [
        {"property": "position", "keys": [{"time": 0, "value": [20, 0, 0]}]},
        {"property": "scale", "keys": [{"time": 0, "value": [3, 3, 3]}]}]}},
    {"name": "Hit", "speed": 2, "clip": {"tracks": [
        {"property": "position", "keys": [{"time": 0, "value": [-5, 0, 0]}, {"time": 1, "value": [-5, 0, 0]}]},
        {"path": "Body", "property": "color", "keys": [
            {"time": 0, "value": [1, 0, 0, 1]}, {"time": 1, "value": [0, 0, 1, 0]}]},
        {"path": "Body/Spark", "property": "active", "keys": [
            {"time": 0, "value": false}, {"time": 0.5, "value": true}]}]}}
  ],
  "transitions": [
    {"from": "Slide", "to": "Hold", "trigger": "hold", "duration": 0.4},
    {"to": "Hit", "trigger": "hit"},
    {"from": "Hold", "to": "Slide", "trigger": "release"},
    {"from": "Hit", "to": "Slide", "exitTime": 1.0}
  ]})";

// Hero carries the Animator, with Body below it and Spark below Body, to match the track paths
// "Body" and "Body/Spark" in kController. The raw pointers are borrowed from the app's objects, so
// a test that destroys one must not use it, or X(), afterwards.
class AnimatorTest : public ::testing::Test
{
protected:
    AnimatorTest()
    {
        std::string error;
        controller = AnimatorController::FromJson(nlohmann::json::parse(kController), error);
        // EXPECT rather than ASSERT, because gtest's fatal macros return from the function and
        // cannot be used in a constructor.
        EXPECT_TRUE(controller) << error;
        GameObject& root = GameObject::Create("Hero");
        GameObject& body = GameObject::Create("Body", &root.transform());
        tint = &body.AddComponent<TintProbe>();
        spark = &GameObject::Create("Spark", &body.transform());
        // The object stays inactive until the controller is set, so the Animator first becomes
        // active with its controller in place.
        root.SetActive(false);
        animator = &root.AddComponent<Animator>();
        animator->controller = controller;
        root.SetActive(true);
    }

    // Local x tells the states apart: 0 to 10 in Slide and Loop, 20 in Hold, -5 in Hit.
    float X() const { return animator->transform().localPosition().x; }

    testing_support::HeadlessApp app{0.1f};
    std::shared_ptr<AnimatorController> controller;
    Animator* animator = nullptr;
    TintProbe* tint = nullptr;
    GameObject* spark = nullptr;
};

TEST_F(AnimatorTest, DefaultStatePlaysFromItsStartAndHoldsTheLastKey)
{
    app.RunFrames(1);
    EXPECT_EQ(animator->GetCurrentStateName(), "Slide");
    EXPECT_FLOAT_EQ(X(), 0.0f) << "the first update shows the state's start";
    app.RunFrames(5);
    EXPECT_NEAR(X(), 5.0f, 1e-4f);
    EXPECT_NEAR(animator->normalizedTime(), 0.5f, 1e-5f);
    // 1.5 s into a one-second clip that does not loop: the pose stays on the last key while the
    // time runs on.
    app.RunFrames(10);
    EXPECT_NEAR(X(), 10.0f, 1e-4f);
    EXPECT_NEAR(animator->normalizedTime(), 1.5f, 1e-5f) << "normalized time keeps counting past the end";
}

// Loop has the same keys as Slide. 16 frames advance it by 1.5 s, which wraps to 0.5 for the pose
// (x = 5), while normalizedTime still reports 1.5.
TEST_F(AnimatorTest, LoopingClipWraps)
{
    animator->Play("Loop");
    app.RunFrames(16);
    EXPECT_NEAR(X(), 5.0f, 1e-3f);
    EXPECT_NEAR(animator->normalizedTime(), 1.5f, 1e-4f);
}

// The start offset is a fraction of the clip, so 0.25 gives x = 2.5 on the first frame. Playing a
// name the controller lacks leaves the current state alone.
TEST_F(AnimatorTest, PlayJumpsToANormalizedTime)
{
    animator->Play("Slide", 0.25f);
    app.RunFrames(1);
    EXPECT_NEAR(X(), 2.5f, 1e-4f);
    animator->Play("Nowhere");
    EXPECT_EQ(animator->GetCurrentStateName(), "Slide");
}

// Normalized time grows by 0.1 s x animator speed x state speed per frame. Hit has speed 2, so at
// animator speed 0.5 three steps give 3 x 0.1 x 0.5 x 2 = 0.3. Calling Play in each round restarts
// the state, so the cases do not add up.
TEST_F(AnimatorTest, SpeedsOfAnimatorAndStateMultiply)
{
    const struct
    {
        float animatorSpeed;
        const char* state;
        float expectedNormalized; // after 3 advancing frames of 0.1 s
    } cases[] = {
        {1.0f, "Slide", 0.3f}, {2.0f, "Slide", 0.6f}, {0.0f, "Slide", 0.0f}, {1.0f, "Hit", 0.6f}, {0.5f, "Hit", 0.3f},
    };
    for (const auto& c : cases) {
        animator->speed = c.animatorSpeed;
        animator->Play(c.state);
        app.RunFrames(4);
        EXPECT_NEAR(animator->normalizedTime(), c.expectedNormalized, 1e-4f) << c.state << " x" << c.animatorSpeed;
    }
}

// The "hit" transition has no "from" and so applies in whatever state is current, and no duration,
// so Hit shows its own pose on the very frame that takes the trigger.
TEST_F(AnimatorTest, TriggerFiresItsTransitionAndIsConsumed)
{
    app.RunFrames(3);
    animator->SetTrigger("hit");
    app.RunFrames(1);
    EXPECT_EQ(animator->GetCurrentStateName(), "Hit");
    EXPECT_FLOAT_EQ(X(), -5.0f);
    // Hit ends after 0.5 s (speed 2) and its exit-time transition returns to Slide; the trigger
    // was used up, so the any-state transition does not fire again.
    app.RunFrames(4);
    EXPECT_EQ(animator->GetCurrentStateName(), "Hit");
    app.RunFrames(1);
    EXPECT_EQ(animator->GetCurrentStateName(), "Slide");
    app.RunFrames(3);
    EXPECT_EQ(animator->GetCurrentStateName(), "Slide");
}

// A trigger no current transition listens to stays pending instead of being dropped. Transitions
// are checked on the same frame that Hold is entered, so one frame is enough to pass through Hold
// and land in Slide.
TEST_F(AnimatorTest, TriggerWaitsForAStateThatUsesItUnlessReset)
{
    app.RunFrames(1);
    animator->SetTrigger("release"); // only Hold listens
    app.RunFrames(3);
    EXPECT_EQ(animator->GetCurrentStateName(), "Slide");
    animator->Play("Hold");
    app.RunFrames(1);
    EXPECT_EQ(animator->GetCurrentStateName(), "Slide") << "the pending trigger fires once Hold is entered";

    // ResetTrigger withdraws the pending trigger, so this time Hold is kept.
    animator->SetTrigger("release");
    animator->ResetTrigger("release");
    animator->Play("Hold");
    app.RunFrames(3);
    EXPECT_EQ(animator->GetCurrentStateName(), "Hold");
}

// The source state keeps playing during a blend, so both the weight and the pose blended from
// change each frame. GetCurrentStateName names the source until the blend is over.
TEST_F(AnimatorTest, CrossFadeBlendsFromTheCurrentPoseOverItsDuration)
{
    animator->Play("Slide", 0.5f); // x = 5
    animator->speed = 0.0f;        // hold Slide still so only the blend moves
    app.RunFrames(1);
    animator->speed = 1.0f;
    animator->SetTrigger("hold"); // a 0.4 s transition to Hold (x = 20, scale 3)
    // This frame starts the blend at weight 0 and moves Slide from 0.5 to 0.6.
    app.RunFrames(1);
    EXPECT_TRUE(animator->IsInTransition());
    EXPECT_EQ(animator->GetNextStateName(), "Hold");
    EXPECT_EQ(animator->GetCurrentStateName(), "Slide");
    app.RunFrames(1); // 0.1 of 0.4 s: a quarter; Slide itself has moved on to x = 7
    EXPECT_NEAR(X(), 7.0f + (20.0f - 7.0f) * 0.25f, 1e-3f);
    EXPECT_NEAR(animator->transform().localScale().x, 1.0f + 2.0f * 0.25f, 1e-4f) << "blends from the initial scale";
    // Three more frames bring the blend to 0.4 of 0.4 s, which completes it and makes Hold the
    // current state.
    app.RunFrames(3);
    EXPECT_FALSE(animator->IsInTransition());
    EXPECT_EQ(animator->GetCurrentStateName(), "Hold");
    EXPECT_FLOAT_EQ(X(), 20.0f);

    // The first frame starts the fade and the second makes it 0.1 of 0.2 s, so scale is midway
    // between Hold's 3 and the initial 1.
    animator->CrossFade("Slide", 0.2f);
    app.RunFrames(2); // halfway back
    EXPECT_NEAR(animator->transform().localScale().x, 2.0f, 1e-4f);
}

// Slide has no scale track. Without the initial value being written back, the scale of 3 set by
// Hold would stick after leaving it.
TEST_F(AnimatorTest, StateThatDoesNotAnimateAPropertyPutsBackItsInitialValue)
{
    animator->Play("Hold");
    app.RunFrames(2);
    EXPECT_FLOAT_EQ(animator->transform().localScale().x, 3.0f);
    animator->SetTrigger("release");
    app.RunFrames(1);
    EXPECT_EQ(animator->GetCurrentStateName(), "Slide");
    EXPECT_FLOAT_EQ(animator->transform().localScale().x, 1.0f);
}

TEST_F(AnimatorTest, ColourKeysTintTheTintableAndActiveKeysStep)
{
    animator->Play("Hit");
    app.RunFrames(1);
    EXPECT_EQ(tint->color, engine::Color(1, 0, 0, 1));
    EXPECT_FALSE(spark->activeSelf());
    // Colour is interpolated, so at 0.4 red and alpha have fallen to 0.6 and blue has risen to
    // 0.4. Active cannot be blended and keeps the earlier key's value until the next key is
    // reached.
    app.RunFrames(2); // 0.2 s at speed 2: 0.4 into the clip
    EXPECT_EQ(tint->color, engine::Color(0.6f, 0.0f, 0.4f, 0.6f));
    EXPECT_FALSE(spark->activeSelf());
    app.RunFrames(1); // 0.6: past the key at 0.5 that switches it on
    EXPECT_TRUE(spark->activeSelf());
}

TEST_F(AnimatorTest, RebindPutsEverythingBackAndRestartsTheDefaultState)
{
    animator->Play("Hit");
    // Hit has no transition for "hold", so the trigger is still pending at Rebind. Were it kept,
    // Slide would take it and fade to Hold.
    animator->SetTrigger("hold");
    app.RunFrames(3);
    // Makes sure the clip really changed the tint, or the checks after Rebind would prove nothing.
    ASSERT_NE(tint->color, engine::Color::white());
    animator->Rebind();
    // The initial values are back as soon as Rebind returns, before another frame runs.
    EXPECT_EQ(tint->color, engine::Color::white());
    EXPECT_TRUE(spark->activeSelf());
    EXPECT_FLOAT_EQ(X(), 0.0f);
    EXPECT_EQ(animator->GetCurrentStateName(), "Slide");
    app.RunFrames(3);
    EXPECT_EQ(animator->GetCurrentStateName(), "Slide") << "triggers are cleared";
    EXPECT_NEAR(X(), 2.0f, 1e-4f);
}

// Two steps bring x to 2, and five frames at time scale zero add nothing. On unscaled time the
// next five frames all advance, since the state is already under way, giving 2 + 5 = 7.
TEST_F(AnimatorTest, GameTimeFreezesAtTimeScaleZeroUnlessUnscaled)
{
    app.RunFrames(3);
    Time::timeScale = 0.0f;
    app.RunFrames(5);
    EXPECT_NEAR(X(), 2.0f, 1e-4f);
    animator->updateMode = engine::AnimatorUpdateMode::UnscaledTime;
    app.RunFrames(5);
    EXPECT_NEAR(X(), 7.0f, 1e-4f);
    // timeScale is static, so the test puts it back itself.
    Time::timeScale = 1.0f;
}

// Disabling takes the Animator out of the system's count but leaves the pose where it was, at x =
// 3. Enabling it again starts the default state from its beginning instead of resuming.
TEST_F(AnimatorTest, DisabledAnimatorHoldsAndRestartsWhenEnabledAgain)
{
    app.RunFrames(4);
    animator->SetEnabled(false);
    app.RunFrames(3);
    EXPECT_NEAR(X(), 3.0f, 1e-4f);
    EXPECT_EQ(engine::AnimationSystem::Current().AnimatorCount(), 0);
    animator->SetEnabled(true);
    app.RunFrames(1);
    EXPECT_FLOAT_EQ(X(), 0.0f);
}

TEST_F(AnimatorTest, MissingChildrenAndControllerWarnButDoNotStopTheRest)
{
    engine::LogCapture log;
    GameObject& bare = GameObject::Create("Bare");
    auto& lonely = bare.AddComponent<Animator>();
    lonely.Play("Slide");
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "without a controller"));
    // A controller may be assigned after the component is live. Slide itself never touches Body,
    // yet the warning is expected while Slide plays, so the paths of states not being played are
    // looked up too.
    lonely.controller = controller; // no Body, no Spark under this one
    app.RunFrames(6);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "no child 'Body'"));
    EXPECT_NEAR(bare.transform().localPosition().x, 5.0f, 1e-4f);
}

TEST_F(AnimatorTest, DestroyedAnimatorLeavesTheSystem)
{
    app.RunFrames(1);
    app.runtime.Destroy(*animator);
    // The count is read after one more frame, so removal need not happen inside Destroy itself.
    app.RunFrames(1);
    EXPECT_EQ(engine::AnimationSystem::Current().AnimatorCount(), 0);
}

} // namespace
