/*
 * Checks when coroutines start, resume, stop and fail. The small routines at the top write to a
 * log or counter passed by pointer; each test starts them on a script, runs frames of known length
 * and looks at what was written. Starting runs a routine at once up to its first co_await, and the
 * frame loop resumes it from there. The tests then cover scaled and real time waits, the rules for
 * stopping, nesting and the place of each wait within a frame.
 */
#include "support/HeadlessApp.h"

#include "engine/core/ObjectApi.h"

#include <gtest/gtest.h>

using namespace engine;
using testing_support::HeadlessApp;
using Log = std::vector<std::string>;

namespace {

struct Host : MonoBehaviour
{
    Log log;
};

// The text is taken by value so that the coroutine frame owns a copy. A reference to the temporary
// string made from a literal would dangle after the first suspension. The log is only pointed to
// and must outlive the routine.
Routine AppendAfterSeconds(Log* log, float seconds, std::string what)
{
    co_await WaitForSeconds{seconds};
    log->push_back(what);
}

Routine AppendAfterRealtime(Log* log, float seconds, std::string what)
{
    co_await WaitForSecondsRealtime{seconds};
    log->push_back(what);
}

// Has no end of its own. It counts before it suspends, so the counter is 1 right after the start
// and grows by one per frame while it runs.
Routine CountFrames(int* counter)
{
    for (;;) {
        ++*counter;
        co_await nullptr;
    }
}

Routine Inner(Log* log)
{
    log->push_back("inner start");
    co_await nullptr;
    log->push_back("inner end");
}

// Awaits Inner directly without a StartCoroutine of its own, so both act as one routine on the
// same host.
Routine Outer(Log* log)
{
    log->push_back("outer start");
    co_await Inner(log);
    log->push_back("outer end");
}

Routine Throws(Log* log)
{
    log->push_back("before");
    co_await nullptr;
    throw std::runtime_error("bad routine");
}

// Deactivating the host stops its routines, but this one is in the middle of running and goes on
// until co_await gives control back. The last line must never be reached.
Routine DeactivateSelf(GameObject* go, Log* log)
{
    go->SetActive(false);
    log->push_back("ran on");
    co_await nullptr;
    log->push_back("resumed");
}

} // namespace

TEST(Routine, StartRunsToTheFirstSuspensionBeforeReturning)
{
    HeadlessApp app;
    auto& h = app.Spawn<Host>();
    int frames = 0;
    h.StartCoroutine(CountFrames(&frames));
    EXPECT_EQ(frames, 1);
    app.RunFrames(3);
    EXPECT_EQ(frames, 4);
}

TEST(Routine, GameTimeWaitsStopWhileTimeScaleIsZero)
{
    HeadlessApp app{0.1f};
    auto& h = app.Spawn<Host>();
    h.StartCoroutine(AppendAfterSeconds(&h.log, 0.25f, "game"));
    h.StartCoroutine(AppendAfterRealtime(&h.log, 0.25f, "real"));
    Time::timeScale = 0.0f;
    // Five 0.1 s frames make 0.5 s of real time, enough for the 0.25 s realtime wait, while game
    // time stands still. The four frames after the scale returns to 1 give 0.4 s of game time and
    // finish the other wait.
    app.RunFrames(5);
    EXPECT_EQ(h.log, (Log{"real"}));
    Time::timeScale = 1.0f;
    app.RunFrames(4);
    EXPECT_EQ(h.log, (Log{"real", "game"}));
}

TEST(Routine, RealtimeWaitsCountTimeSpentAway)
{
    HeadlessApp app{0.1f};
    auto& h = app.Spawn<Host>();
    h.StartCoroutine(AppendAfterRealtime(&h.log, 5.0f, "back"));
    // Moves the clock 10 s on without running frames, so a single frame is enough to end the 5 s
    // wait.
    app.AdvanceClock(10.0);
    app.RunFrames(1);
    EXPECT_EQ(h.log, (Log{"back"}));
}

TEST(Routine, StopRules)
{
    struct Case
    {
        const char* name;
        // A plain function pointer, so the lambdas in the table can't capture and get the host and
        // handle as arguments.
        void (*act)(Host&, const Coroutine&);
        bool keepsRunning;
    };
    const Case cases[] = {
        {"disable the script", [](Host& h, const Coroutine&) { h.SetEnabled(false); }, true},
        {"deactivate the object", [](Host& h, const Coroutine&) { h.gameObject().SetActive(false); }, false},
        {"stop by handle", [](Host& h, const Coroutine& c) { h.StopCoroutine(c); }, false},
        {"stop all", [](Host& h, const Coroutine&) { h.StopAllCoroutines(); }, false},
        {"destroy the object", [](Host& h, const Coroutine&) { Destroy(&h.gameObject()); }, false},
    };
    for (const auto& c : cases) {
        HeadlessApp app;
        auto& h = app.Spawn<Host>();
        int frames = 0;
        Coroutine handle = h.StartCoroutine(CountFrames(&frames));
        app.RunFrames(1);
        c.act(h, handle);
        app.RunFrames(3);
        // The counter is 1 after the start and 2 after the first frame. A stopped routine stays at
        // 2, while one that keeps running reaches 5 after three more frames.
        EXPECT_EQ(frames > 2, c.keepsRunning) << c.name;
        EXPECT_EQ(handle.IsRunning(), c.keepsRunning) << c.name;
    }
}

TEST(Routine, StartOnInactiveObjectLogsAndRunsNothing)
{
    HeadlessApp app;
    LogCapture capture;
    auto& h = app.Spawn<Host>("sleeper");
    h.gameObject().SetActive(false);
    int frames = 0;
    Coroutine handle = h.StartCoroutine(CountFrames(&frames));
    EXPECT_EQ(frames, 0);
    EXPECT_FALSE(handle);
    EXPECT_TRUE(capture.Contains("Coroutine couldn't be started because the the game object 'sleeper' is inactive!"));
}

TEST(Routine, NestedRoutineRunsAsPartOfTheOuterOne)
{
    HeadlessApp app;
    auto& h = app.Spawn<Host>();
    h.StartCoroutine(Outer(&h.log));
    EXPECT_EQ(h.log, (Log{"outer start", "inner start"}));
    // A single frame resumes Inner, lets it finish and carries on in Outer, with no extra frame
    // for the return.
    app.RunFrames(1);
    EXPECT_EQ(h.log, (Log{"outer start", "inner start", "inner end", "outer end"}));
}

TEST(Routine, ExceptionIsLoggedWithItsOwnerAndEndsOnlyThatRoutine)
{
    HeadlessApp app;
    LogCapture capture;
    auto& h = app.Spawn<Host>("owner");
    int frames = 0;
    h.StartCoroutine(Throws(&h.log));
    h.StartCoroutine(CountFrames(&frames));
    app.RunFrames(3);
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "'owner'"));
    EXPECT_TRUE(capture.Contains("bad routine"));
    // One count at the start plus three frames: the routine that threw on the same host didn't
    // hold this one up.
    EXPECT_EQ(frames, 4);
}

TEST(Routine, DeactivatingItsOwnObjectRunsOnToTheNextSuspensionOnly)
{
    HeadlessApp app;
    auto& h = app.Spawn<Host>();
    Log log;
    h.StartCoroutine(DeactivateSelf(&h.gameObject(), &log));
    app.RunFrames(2);
    EXPECT_EQ(log, (Log{"ran on"}));
}

TEST(Routine, WaitPointsWithinTheFrame)
{
    struct Probe : MonoBehaviour
    {
        Log log;

    protected:
        void Update() override { log.push_back("Update"); }
        void LateUpdate() override { log.push_back("LateUpdate"); }
        void FixedUpdate() override { log.push_back("FixedUpdate"); }
    };
    struct Waits
    {
        static Routine Run(Log* log, int kind)
        {
            switch (kind) {
            case 0:
                co_await nullptr;
                log->push_back("null");
                break;
            case 1:
                co_await WaitForFixedUpdate{};
                log->push_back("fixed");
                break;
            case 2:
                co_await WaitForEndOfFrame{};
                log->push_back("end");
                break;
            case 3:
                co_await WaitUntil{[] { return Time::frameCount >= 2; }};
                log->push_back("until");
                break;
            }
        }
    };
    const struct
    {
        int kind;
        Log expected;
    } cases[] = {
        {0, {"FixedUpdate", "Update", "null", "LateUpdate"}},
        {1, {"FixedUpdate", "fixed", "Update", "LateUpdate"}},
        {2, {"FixedUpdate", "Update", "LateUpdate", "end"}},
        {3, {"FixedUpdate", "Update", "until", "LateUpdate"}},
    };
    for (const auto& c : cases) {
        // The frame is as long as one 0.02 s fixed step, so each frame holds exactly one
        // FixedUpdate and the expected logs stay short.
        HeadlessApp app{0.02f};
        auto& p = app.Spawn<Probe>();
        app.RunFrames(1);
        // Drops the hooks of the warm-up frame. The routine starts between frames, so the log then
        // covers one whole frame and shows where the wait resumed.
        p.log.clear();
        p.StartCoroutine(Waits::Run(&p.log, c.kind));
        app.RunFrames(1);
        EXPECT_EQ(p.log, c.expected) << "kind " << c.kind;
    }
}

TEST(Routine, AwaitingAnotherRoutineWaitsForItsEnd)
{
    struct Chain
    {
        static Routine Waiter(Host* h, Log* log)
        {
            co_await h->StartCoroutine(AppendAfterSeconds(log, 0.05f, "inner"));
            log->push_back("after");
        }
    };
    HeadlessApp app{0.02f};
    auto& h = app.Spawn<Host>();
    h.StartCoroutine(Chain::Waiter(&h, &h.log));
    // Two 0.02 s frames reach only 0.04 s of the 0.05 s wait. The next three pass it, and the
    // waiter goes on only after the inner routine has written its line.
    app.RunFrames(2);
    EXPECT_TRUE(h.log.empty());
    app.RunFrames(3);
    EXPECT_EQ(h.log, (Log{"inner", "after"}));
}
