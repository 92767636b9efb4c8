/*
 * Checks how real frame time turns into fixed steps and clock readings. Each test builds a
 * headless app, feeds it frames of a chosen length and compares step counts or the static Time
 * values, which differ inside and outside a fixed step. Time scale is set after the app exists and
 * before the frames it should affect.
 */
#include "Recorder.h"
#include "support/HeadlessApp.h"

#include <gtest/gtest.h>

using namespace engine;
using testing_support::HeadlessApp;

namespace {

struct StepCase
{
    const char* name;
    std::vector<double> frames; // real frame times
    float timeScale;
    // Both bounds are inclusive. A hitch capped near 0.3333 s holds 0.3333 / 0.02 = 16.7 steps, so
    // the remainder already carried decides between 16 and 17.
    int minSteps;
    int maxSteps;
};

} // namespace

TEST(FixedStep, StepsFollowScaledCappedTime)
{
    const StepCase cases[] = {
        {"60 frames at 60 fps", std::vector<double>(60, 1.0 / 60.0), 1.0f, 50, 50},
        {"one 1 s hitch is capped", {1.0}, 1.0f, 16, 17},
        {"half time scale", std::vector<double>(60, 1.0 / 60.0), 0.5f, 25, 25},
        {"time scale zero", std::vector<double>(60, 1.0 / 60.0), 0.0f, 0, 0},
    };
    for (const auto& c : cases) {
        HeadlessApp app;
        auto& r = app.Spawn<Recorder>();
        app.RunFrames(1); // Start, and the first step's remainder out of the way
        r.fixedUpdates = 0;
        Time::timeScale = c.timeScale;
        for (double f : c.frames)
            app.RunFrame(f);
        EXPECT_GE(r.fixedUpdates, c.minSteps) << c.name;
        EXPECT_LE(r.fixedUpdates, c.maxSteps) << c.name;
    }
}

TEST(FixedStep, HitchAdvancesGameTimeByTheCapOnly)
{
    HeadlessApp app;
    app.RunFrame(1.0);
    EXPECT_NEAR(Time::time, 0.3333f, 1e-4f);
    EXPECT_NEAR(Time::unscaledTime, 1.0f, 1e-5f);
    EXPECT_NEAR(Time::unscaledDeltaTime, 1.0f, 1e-5f);
}

TEST(FixedStep, InsideFixedUpdateDeltaIsTheFixedStep)
{
    struct Probe : MonoBehaviour
    {
        std::vector<float> deltas;
        std::vector<float> times;

    protected:
        void FixedUpdate() override
        {
            deltas.push_back(Time::deltaTime);
            times.push_back(Time::time);
        }
    };
    HeadlessApp app{0.05f};
    auto& p = app.Spawn<Probe>();
    app.RunFrames(2);
    ASSERT_FALSE(p.deltas.empty());
    for (float d : p.deltas)
        EXPECT_FLOAT_EQ(d, 0.02f);
    // Two 0.05 s frames make 0.1 s, the time the last 0.02 s step reads. Outside the steps
    // deltaTime is the frame's own again.
    EXPECT_NEAR(p.times.back(), 0.1f, 1e-5f);
    EXPECT_NEAR(Time::deltaTime, 0.05f, 1e-5f);
}

TEST(FixedStep, UpdateRunsWithZeroDeltaWhilePaused)
{
    HeadlessApp app;
    auto& r = app.Spawn<Recorder>();
    Time::timeScale = 0.0f;
    app.RunFrames(10);
    EXPECT_EQ(r.updates, 10);
    EXPECT_EQ(r.fixedUpdates, 0);
    EXPECT_FLOAT_EQ(Time::deltaTime, 0.0f);
    EXPECT_FLOAT_EQ(Time::time, 0.0f);
    EXPECT_GT(Time::unscaledTime, 0.0f);
}
