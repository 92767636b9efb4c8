/*
 * Pins down when script hooks run and in what order. Most tests attach a Recorder through
 * AddRecorder, change activity or enabled state, run frames and compare the shared log or the
 * update counters. Awake, OnEnable and OnDisable show up in the log as soon as the state changes,
 * while Start waits for a frame. The later tests cover changes made during an Update pass,
 * component lookups, exceptions and application messages.
 */
#include "Recorder.h"
#include "support/HeadlessApp.h"

#include "engine/core/ObjectApi.h"

#include <gtest/gtest.h>

using namespace engine;
using testing_support::HeadlessApp;
using Log = std::vector<std::string>;

TEST(Lifecycle, AwakeAndOnEnableInsideAddComponentStartBeforeFirstUpdate)
{
    Log log; // outlives the app: shutdown still writes to it
    HeadlessApp app;
    GameObject& go = GameObject::Create("a");
    auto& r = AddRecorder(go, log, "a");
    EXPECT_EQ(log, (Log{"a:Awake", "a:OnEnable"}));
    EXPECT_EQ(r.updates, 0);
    app.RunFrames(1);
    EXPECT_EQ(log, (Log{"a:Awake", "a:OnEnable", "a:Start"}));
    EXPECT_EQ(r.updates, 1);
}

TEST(Lifecycle, InactiveObjectGetsNothingUntilActivated)
{
    Log log; // outlives the app: shutdown still writes to it
    HeadlessApp app;
    GameObject& go = GameObject::Create("a");
    // Has to come before AddRecorder: on an active object Awake and OnEnable would already run
    // inside AddComponent.
    go.SetActive(false);
    auto& r = AddRecorder(go, log, "a");
    app.RunFrames(3);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(r.updates, 0);
    go.SetActive(true);
    EXPECT_EQ(log, (Log{"a:Awake", "a:OnEnable"}));
    app.RunFrames(1);
    EXPECT_EQ(log.back(), "a:Start");
}

TEST(Lifecycle, DisabledComponentIsAwokenButStartsOnlyWhenEnabled)
{
    Log log; // outlives the app: shutdown still writes to it
    HeadlessApp app;
    GameObject& go = GameObject::Create("a");
    go.SetActive(false);
    auto& r = AddRecorder(go, log, "a");
    // Disabled while the object is still inactive, so activation finds a disabled script and
    // brings only Awake. OnEnable and Start wait for SetEnabled(true).
    r.SetEnabled(false);
    go.SetActive(true);
    app.RunFrames(2);
    EXPECT_EQ(log, (Log{"a:Awake"}));
    r.SetEnabled(true);
    app.RunFrames(1);
    EXPECT_EQ(log, (Log{"a:Awake", "a:OnEnable", "a:Start"}));
    EXPECT_EQ(r.updates, 1);
}

TEST(Lifecycle, PooledObjectsToggleEnableWithoutSecondAwakeOrStart)
{
    Log log; // outlives the app: shutdown still writes to it
    HeadlessApp app;
    GameObject& go = GameObject::Create("a");
    AddRecorder(go, log, "a");
    app.RunFrames(1);
    // Off and on again without a frame between them still gives one OnDisable and one OnEnable,
    // because the hooks run inside SetActive. The frame that follows adds no second Start.
    go.SetActive(false);
    go.SetActive(true);
    app.RunFrames(1);
    EXPECT_EQ(log, (Log{"a:Awake", "a:OnEnable", "a:Start", "a:OnDisable", "a:OnEnable"}));
}

TEST(Lifecycle, DeactivatingAParentDisablesChildrenAndActiveInHierarchyFollows)
{
    Log log; // outlives the app: shutdown still writes to it
    HeadlessApp app;
    GameObject& parent = GameObject::Create("p");
    GameObject& child = GameObject::Create("c", &parent.transform());
    AddRecorder(child, log, "c");
    parent.SetActive(false);
    EXPECT_TRUE(child.activeSelf());
    EXPECT_FALSE(child.activeInHierarchy());
    EXPECT_EQ(log.back(), "c:OnDisable");
    // Leaving the inactive parent makes the child active in the hierarchy, so OnEnable runs inside
    // SetParent with no frame needed. The child's own activeSelf was true throughout.
    child.transform().SetParent(nullptr);
    EXPECT_TRUE(child.activeInHierarchy());
    EXPECT_EQ(log.back(), "c:OnEnable");
}

TEST(Lifecycle, CreatedDuringUpdateStartsThisFrameAndUpdatesFromNext)
{
    struct Spawner : MonoBehaviour
    {
        Log* log = nullptr;
        Recorder* spawned = nullptr;

    protected:
        void Update() override
        {
            // Spawns only once, so the second frame shows how the spawned script behaves without
            // adding another to the log.
            if (!spawned) {
                spawned = &AddRecorder(GameObject::Create("late"), *log, "late");
            }
        }
    };
    Log log; // outlives the app: shutdown still writes to it
    HeadlessApp app;
    auto& s = app.Spawn<Spawner>();
    // Must be set before the first frame, as Update dereferences the pointer.
    s.log = &log;
    app.RunFrames(2);
    ASSERT_NE(s.spawned, nullptr);
    EXPECT_EQ(log, (Log{"late:Awake", "late:OnEnable", "late:Start"}));
    // Started after the creating frame's Update pass: LateUpdate that frame, Update from the next.
    EXPECT_EQ(s.spawned->updates, 1);
    EXPECT_EQ(s.spawned->lateUpdates, 2);
}

// A hook that switches other scripts on or off decides, for those after it, whether they still
// update in the same pass; those before it have had their turn.
TEST(Lifecycle, ScriptsSwitchedDuringTheUpdatePassRunInItOnlyIfTheyComeLater)
{
    // Counts through a pointer to an int outside the component, so the total can still be read
    // after the component is destroyed.
    struct Counted : MonoBehaviour
    {
        int* updates = nullptr;

    protected:
        void Update() override { ++*updates; }
    };
    struct Switcher : MonoBehaviour
    {
        std::vector<Recorder*> on, off;
        std::vector<Counted*> destroyed;

    protected:
        void Update() override
        {
            for (Recorder* r : on)
                r->SetEnabled(true);
            for (Recorder* r : off)
                r->SetEnabled(false);
            for (Counted* c : destroyed)
                DestroyImmediate(c);
            // The lists are emptied so that the switching happens in one pass only; a later pass
            // would otherwise use the pointer to the destroyed script again.
            on.clear();
            off.clear();
            destroyed.clear();
        }
    };
    Log log; // outlives the app: shutdown still writes to it
    HeadlessApp app;
    GameObject& go = GameObject::Create("scripts");
    // The order of the AddComponent calls is the update order this test relies on: two scripts
    // before the switcher, the rest after it.
    Recorder& earlyOn = AddRecorder(go, log, "earlyOn");
    Recorder& earlyOff = AddRecorder(go, log, "earlyOff");
    auto& switcher = go.AddComponent<Switcher>();
    Recorder& lateOff = AddRecorder(go, log, "lateOff");
    Recorder& lateOn = AddRecorder(go, log, "lateOn");
    int goneUpdates = 0; // the destroyed script is freed after the frame
    auto& lateGone = go.AddComponent<Counted>();
    lateGone.updates = &goneUpdates;
    Recorder& untouched = AddRecorder(go, log, "untouched");
    app.RunFrames(1);
    // Both stay off for the second frame, which leaves them at 1 update each. In the third frame
    // the switcher turns them on: lateOn still gets its turn and reaches 2, while earlyOn has been
    // passed over and stays at 1.
    earlyOn.SetEnabled(false);
    lateOn.SetEnabled(false);
    app.RunFrames(1);
    switcher.on = {&earlyOn, &lateOn};
    switcher.off = {&earlyOff, &lateOff};
    switcher.destroyed = {&lateGone};
    app.RunFrames(1);
    const struct
    {
        Recorder& script;
        int updates;
    } expected[] = {
        {earlyOn, 1},   {earlyOff, 3}, // before the switcher: as they were when its turn came
        {lateOff, 2},   {lateOn, 2},   // after it: as it left them
        {untouched, 3},
    };
    for (const auto& e : expected)
        EXPECT_EQ(e.script.updates, e.updates) << e.script.label;
    // Ran in the first two frames and was destroyed in the third before its turn came.
    EXPECT_EQ(goneUpdates, 2);
}

TEST(Lifecycle, ComponentLookupsHonourInactiveFlag)
{
    HeadlessApp app;
    GameObject& root = GameObject::Create("root");
    GameObject& a = GameObject::Create("a", &root.transform());
    GameObject& b = GameObject::Create("b", &a.transform());
    auto& deep = b.AddComponent<Recorder>();
    // Deactivating the middle object makes b inactive in the hierarchy too, though b itself was
    // never switched off. The lookups below therefore miss its Recorder unless they are told to
    // include inactive objects.
    a.SetActive(false);
    EXPECT_EQ(root.GetComponentInChildren<Recorder>(), nullptr);
    EXPECT_EQ(root.GetComponentInChildren<Recorder>(true), &deep);
    EXPECT_EQ(root.GetComponentsInChildren<Recorder>(true).size(), 1u);
    EXPECT_EQ(b.GetComponentInParent<Transform>(), &root.transform()); // inactive ones are passed over
    EXPECT_EQ(b.GetComponentInParent<Transform>(true), &b.transform());
    a.SetActive(true);
    EXPECT_EQ(FindObjectOfType<Recorder>(), &deep);
    EXPECT_EQ(GameObject::Find("b"), &b);
    // The path is relative to the transform it is called on, so root itself isn't part of it.
    EXPECT_EQ(root.transform().Find("a/b"), &b.transform());
}

TEST(Lifecycle, ExceptionInAHookIsLoggedAndTheLoopGoesOn)
{
    struct Thrower : MonoBehaviour
    {

    protected:
        void Update() override { throw std::runtime_error("boom"); }
    };
    HeadlessApp app;
    LogCapture capture;
    GameObject& go = GameObject::Create("bad");
    // Added before the Recorder, so each frame throws before the Recorder's turn. Its count of 2
    // shows that the exception ends only the throwing hook and not the pass.
    go.AddComponent<Thrower>();
    auto& r = go.AddComponent<Recorder>();
    app.RunFrames(2);
    EXPECT_EQ(r.updates, 2);
    EXPECT_EQ(capture.Count("Update of 'bad'"), 2);
}

TEST(Lifecycle, FocusAndPauseReachDisabledScriptsToo)
{
    struct Listener : MonoBehaviour
    {
        std::vector<std::string> got;

    protected:
        void OnApplicationFocus(bool f) override { got.push_back(f ? "focus" : "blur"); }
        void OnApplicationPause(bool p) override { got.push_back(p ? "pause" : "resume"); }
    };
    HeadlessApp app;
    auto& l = app.Spawn<Listener>();
    // A disabled script gets no Update, yet all four messages below must still arrive, in the
    // order they were sent.
    l.SetEnabled(false);
    app.runtime.SendApplicationFocus(false);
    app.runtime.SendApplicationPause(true);
    app.runtime.SendApplicationPause(false);
    app.runtime.SendApplicationFocus(true);
    EXPECT_EQ(l.got, (std::vector<std::string>{"blur", "pause", "resume", "focus"}));
}
