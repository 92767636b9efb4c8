/*
 * Tests the random source, the main-thread queue, the trace events and the debug log through their
 * static interfaces. Where frames matter, a HeadlessApp is created first and RunFrames moves time
 * on and runs the posted work. Results are collected through listeners, captures or lambdas that
 * write to locals of the test.
 */
#include "support/HeadlessApp.h"

#include "engine/services/Log.h"
#include "engine/services/MainThread.h"
#include "engine/services/Random.h"
#include "engine/services/Trace.h"

#include <gtest/gtest.h>

#include <set>
#include <thread>

using namespace engine;
using testing_support::HeadlessApp;

TEST(Random, IntegerMaxIsExclusiveFloatMaxInclusiveAndSeedsRepeat)
{
    Random::InitState(7);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i)
        seen.insert(Random::Range(0, 3));
    EXPECT_EQ(seen, (std::set<int>{0, 1, 2}));
    // An empty or reversed range gives back its first argument.
    EXPECT_EQ(Random::Range(5, 5), 5);
    EXPECT_EQ(Random::Range(5, 2), 5);
    for (int i = 0; i < 2000; ++i) {
        float f = Random::Range(-1.0f, 1.0f);
        ASSERT_GE(f, -1.0f);
        ASSERT_LE(f, 1.0f);
        ASSERT_LE(Random::insideUnitSphere().sqrMagnitude(), 1.0f);
        ASSERT_LE(Random::insideUnitCircle().sqrMagnitude(), 1.0f);
    }
    // The same seed repeats the sequence only if the calls come in the same order, so the float is
    // drawn before the integer both times.
    Random::InitState(42);
    const float a = Random::value();
    const int b = Random::Range(0, 1000);
    Random::InitState(42);
    EXPECT_EQ(Random::value(), a);
    EXPECT_EQ(Random::Range(0, 1000), b);
}

TEST(MainThread, WorkPostedFromAnyThreadRunsOnceInTheNextFrame)
{
    HeadlessApp app;
    std::vector<int> ran;
    std::thread worker([&] {
        for (int i = 0; i < 100; ++i)
            MainThread::Post([&ran, i] { ran.push_back(i); });
    });
    // Joining first means all 100 items are queued before the frame. The lambdas run inside
    // RunFrames, so ran needs no lock.
    worker.join();
    EXPECT_TRUE(ran.empty());
    app.RunFrames(1);
    ASSERT_EQ(ran.size(), 100u);
    EXPECT_EQ(ran.front(), 0);
    EXPECT_EQ(ran.back(), 99);
    app.RunFrames(1);
    EXPECT_EQ(ran.size(), 100u);
}

TEST(MainThread, FailingWorkIsLoggedAndTheRestStillRuns)
{
    HeadlessApp app;
    LogCapture capture;
    bool second = false;
    // The throwing item is posted first, so second turns true only if the queue carries on after
    // the exception.
    MainThread::Post([] { throw std::runtime_error("service broke"); });
    MainThread::Post([&] { second = true; });
    app.RunFrames(1);
    EXPECT_TRUE(second);
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "service broke"));
}

TEST(Trace, EventsCarryFrameAndBothClocks)
{
    // Two frames of 0.5 s give a realtime of 1.0, while the scaled time is 2 × 0.3333 × 0.5 =
    // 0.3333.
    HeadlessApp app{0.5f};
    std::vector<nlohmann::json> events;
    int id = Trace::AddListener([&](const nlohmann::json& e) { events.push_back(e); });
    Time::timeScale = 0.5f;
    app.RunFrames(2);
    Trace::Emit("probe", {{"value", 3}});
    // The listener holds a reference to events, so it is removed before that local goes away.
    Trace::RemoveListener(id);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0]["type"], "probe");
    EXPECT_EQ(events[0]["frame"], 2);
    EXPECT_DOUBLE_EQ(events[0]["realtime"].get<double>(), 1.0);
    EXPECT_NEAR(events[0]["time"].get<double>(), 0.3333, 1e-3); // each frame capped at 0.3333, then halved
    EXPECT_EQ(events[0]["value"], 3);
}

TEST(Debug, DebugLinesReachListenersAtTheirOwnLevel)
{
    LogCapture log;
    Debug::LogDebugf("pulse {}", 15);
    Debug::Log("said");
    ASSERT_EQ(log.lines.size(), 2u);
    EXPECT_EQ(log.lines[0].level, LogLevel::Debug);
    EXPECT_STREQ(LogLevelName(LogLevel::Debug), "debug");
    EXPECT_LT(LogLevel::Debug, LogLevel::Info); // below the console's default level
}
