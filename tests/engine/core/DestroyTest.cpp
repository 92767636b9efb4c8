/*
 * Destroys objects and components inside a headless app and watches three signs: Ref handles
 * turning null, the hooks a Recorder logs, and the freeing of memory. Plain Destroy takes effect
 * during the frames run afterwards, while DestroyImmediate finishes within the call. Logs and
 * counters written by components are declared before the app, because its shutdown can still write
 * to them.
 */
#include "Recorder.h"
#include "support/HeadlessApp.h"

#include "engine/core/ObjectApi.h"

#include <gtest/gtest.h>

using namespace engine;
using testing_support::HeadlessApp;
using Log = std::vector<std::string>;

namespace {

struct SelfDestroyer : MonoBehaviour
{
    bool* stillUsableAfterDestroy = nullptr;

protected:
    void Update() override
    {
        Destroy(&gameObject());
        *stillUsableAfterDestroy = Ref<GameObject>(&gameObject()) != nullptr && gameObject().name == "victim";
    }
};

} // namespace

TEST(Destroy, DeferredToTheEndOfTheUpdatePassChildrenIncluded)
{
    Log log; // outlives the app: shutdown still writes to it
    HeadlessApp app;
    GameObject& parent = GameObject::Create("victim");
    bool usable = false;
    parent.AddComponent<SelfDestroyer>().stillUsableAfterDestroy = &usable;
    AddRecorder(parent, log, "p");
    GameObject& child = GameObject::Create("child", &parent.transform());
    auto& cr = AddRecorder(child, log, "c");
    Ref<GameObject> parentRef(&parent);
    Ref<Recorder> childRef(&cr);
    app.RunFrames(1);
    EXPECT_TRUE(usable);
    EXPECT_EQ(parentRef, nullptr);
    EXPECT_EQ(childRef, nullptr);
    // A missing entry gives log.size(), which is what the last check rules out for the child.
    auto pos = [&](const std::string& s) { return std::find(log.begin(), log.end(), s) - log.begin(); };
    EXPECT_LT(pos("p:OnDisable"), pos("p:OnDestroy"));
    EXPECT_LT(pos("c:OnDisable"), pos("c:OnDestroy"));
    EXPECT_NE(pos("c:OnDestroy"), static_cast<long>(log.size()));
}

TEST(Destroy, NeverActiveObjectGetsNoOnDestroy)
{
    Log log; // outlives the app: shutdown still writes to it
    HeadlessApp app;
    GameObject& go = GameObject::Create("x");
    // Switched off before the recorder is added, so no Awake runs and no OnDestroy is owed.
    go.SetActive(false);
    AddRecorder(go, log, "r");
    Destroy(&go);
    app.RunFrames(1);
    EXPECT_TRUE(log.empty());
}

TEST(Destroy, ImmediateRunsHooksInsideTheCall)
{
    Log log; // outlives the app: shutdown still writes to it
    HeadlessApp app;
    GameObject& go = GameObject::Create("x");
    Ref<Recorder> ref(&AddRecorder(go, log, "r"));
    DestroyImmediate(&go);
    EXPECT_EQ(log, (Log{"r:Awake", "r:OnEnable", "r:OnDisable", "r:OnDestroy"}));
    EXPECT_EQ(ref, nullptr);
    app.RunFrames(1);
}

TEST(Destroy, DelayedDestroyUsesGameTimeAndWaitsWhilePaused)
{
    HeadlessApp app{0.1f};
    GameObject& go = GameObject::Create("x");
    Ref<GameObject> ref(&go);
    // Frames last 0.1 s. Five paused frames add nothing; two running ones give 0.2, short of 0.25;
    // the third gives 0.3 and the object goes.
    Destroy(&go, 0.25f);
    Time::timeScale = 0.0f;
    app.RunFrames(5);
    EXPECT_NE(ref, nullptr);
    Time::timeScale = 1.0f;
    app.RunFrames(2);
    EXPECT_NE(ref, nullptr);
    app.RunFrames(1);
    EXPECT_EQ(ref, nullptr);
}

TEST(Destroy, DestroyingAComponentLeavesTheObject)
{
    HeadlessApp app;
    GameObject& go = GameObject::Create("x");
    auto& r = go.AddComponent<Recorder>();
    Destroy(&r);
    EXPECT_EQ(go.GetComponent<Recorder>(), &r);
    app.RunFrames(1);
    EXPECT_EQ(go.GetComponent<Recorder>(), nullptr);
    EXPECT_TRUE(Ref<GameObject>(&go));
}

namespace {

// Counts its frees; the count outlives the app.
struct FreeCounter : MonoBehaviour
{
    // Must be set right after the component is added, since the destructor writes through it.
    int* frees = nullptr;
    ~FreeCounter() override { ++*frees; }
};

} // namespace

// A scene's worth of dead objects is gone from every lookup at once, its hooks run in the frame
// it dies, and its memory is all given back within a few frames, or at shutdown.
TEST(Destroy, AWholeSceneOfDeadObjectsIsFreedOverTheNextFramesAndAtShutdown)
{
    constexpr int kObjects = 1000;
    int frees = 0;
    {
        HeadlessApp app;
        GameObject& root = GameObject::Create("doomed");
        for (int i = 0; i < kObjects; ++i)
            GameObject::Create("piece", &root.transform()).AddComponent<FreeCounter>().frees = &frees;
        Destroy(&root);
        app.RunFrames(1);
        EXPECT_EQ(GameObject::Find("piece"), nullptr);
        EXPECT_LT(frees, kObjects) << "not all in the frame they die";
        // At even one object freed per frame, 1000 frames are enough.
        app.RunFrames(kObjects);
        EXPECT_EQ(frees, kObjects);

        GameObject& late = GameObject::Create("late");
        for (int i = 0; i < kObjects; ++i)
            GameObject::Create("piece", &late.transform()).AddComponent<FreeCounter>().frees = &frees;
        Destroy(&late);
        // One frame leaves part of the second thousand unfreed; closing the block shuts the app
        // down and must free it, giving 2000.
        app.RunFrames(1);
    }
    EXPECT_EQ(frees, 2 * kObjects) << "the runtime frees the rest as it goes";
}
