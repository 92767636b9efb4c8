#pragma once

#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/RuntimeSystem.h"
#include "engine/core/Time.h"
#include "engine/services/Log.h"

#include <array>
#include <deque>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

namespace engine {

class SceneSystem;
class InputSystem;
enum class FramePhase;

// The frame loop and the owner of every scene object. One runtime is current at a time
// (tests make a fresh one each); the static facades (Time, Input, SceneManager, Object)
// reach it through Current().
//
// One frame: time → scene loads → input (sources poll, then it is sampled) and main-thread work → pending Start → fixed
// steps (FixedUpdate, physics and its messages, WaitForFixedUpdate) → Update → routines → animation, LateUpdate →
// render → WaitForEndOfFrame. Destroyed objects are swept at each of those delayed-call points, always before
// rendering.
class Runtime
{
public:
    explicit Runtime(std::unique_ptr<Clock> clock = std::make_unique<RealClock>());
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    static Runtime& Current();
    static bool HasCurrent();

    void Frame();

    Clock& clock() { return *mClock; }
    RoutineScheduler& routines() { return mRoutines; }
    SceneSystem& scenes() { return *mScenes; }
    InputSystem& input() { return *mInput; }
    double GameTimeExact() const { return Time::inFixedTimeStep ? mFixedTime : mGameTime; }
    double FrameGameTime() const { return mGameTime; }
    long long FixedStepCount() const { return mFixedSteps; }

    template <typename T, typename... Args> T& AddSystem(Args&&... args)
    {
        auto system = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *system;
        InsertSystem(std::move(system));
        return ref;
    }
    template <typename T> T* GetSystem() const
    {
        // Remembered per type until a system joins: systems are asked for every frame, and a
        // failed dynamic_cast compares type names.
        const void* key = &kSystemKey<T>;
        for (const auto& [k, system] : mSystemLookups)
            if (k == key)
                return static_cast<T*>(system);
        T* found = nullptr;
        for (const auto& s : mSystems)
            if ((found = dynamic_cast<T*>(s.get())))
                break;
        mSystemLookups.emplace_back(key, found);
        return found;
    }
    template <typename T> T& GetOrAddSystem()
    {
        if (T* t = GetSystem<T>())
            return *t;
        return AddSystem<T>();
    }

    // ---- objects -------------------------------------------------------------------------
    GameObject& CreateGameObject(std::string name, Transform* parent);
    // A template object: outside every scene, never awake, never updated. Content loading
    // builds templates this way; Instantiate copies them into the scene.
    GameObject& CreateTemplateObject(std::string name, Transform* parent);
    // Template trees made ahead (a copy waiting to be instantiated, a scene built before its load)
    // join the scene under `parent` (as roots of the active scene when null) as if they were made
    // now, in this order: last in the creation order, their objects and components given new
    // instance ids in the order a build takes them, their Awake and OnEnable left to the open
    // lifecycle batch, which the caller holds.
    void Adopt(const std::vector<GameObject*>& roots, Transform* parent);
    void Destroy(Object& object, float delaySeconds = 0.0f);
    void DestroyImmediate(Object& object);
    void DontDestroyOnLoad(Object& object);
    GameObject* FindGameObject(std::string_view name) const;
    template <typename F> void ForEachSceneObject(F&& f) const
    {
        for (size_t i = 0; i < mObjects.size(); ++i)
            if (GameObject* go = mObjects[i].get();
                go && go->mSceneHandle != GameObject::kNoScene && !go->IsDestroyPending())
                f(*go);
    }
    int RootSiblingIndex(const GameObject& object) const;
    size_t ObjectCount() const;
    // Changes whenever a component is added or destroyed anywhere (never 0).
    uint64_t ComponentSetVersion() const { return mComponentSetVersion; }
    // Changes whenever the object tree changes shape anywhere (never 0): an object made or
    // destroyed, given another parent or another place among its siblings, activated or
    // deactivated in the hierarchy; a component added, destroyed, enabled or disabled.
    uint64_t TreeVersion() const { return mTreeVersion; }

    // Awake and OnEnable of everything created inside the batch run when the outermost batch
    // closes, parents first: a scene's or a clone's objects all exist before any Awake.
    class LifecycleBatch
    {
    public:
        explicit LifecycleBatch(Runtime& runtime) : mRuntime(runtime) { ++mRuntime.mBatchDepth; }
        ~LifecycleBatch();
        LifecycleBatch(const LifecycleBatch&) = delete;
        LifecycleBatch& operator=(const LifecycleBatch&) = delete;

    private:
        Runtime& mRuntime;
    };

    // ---- application ---------------------------------------------------------------------
    void SendApplicationFocus(bool hasFocus);
    void SendApplicationPause(bool paused);
    void RequestQuit() { mQuitRequested = true; }
    bool QuitRequested() const { return mQuitRequested; }
    // OnApplicationQuit to every script, then every object is destroyed.
    void Shutdown();

    // ---- hooks used by GameObject, Transform and Behaviour -------------------------------
    void OnComponentAdded(Component& component);
    void OnActiveSelfChanged(GameObject& object);
    void OnEnabledChanged(Behaviour& behaviour);
    void OnParentChanged(GameObject& object);
    void OnSiblingOrderChanged() { ++mTreeVersion; }

    // Used by the scene system.
    void DestroySceneObjects(int sceneHandle);
    void SetSceneHandleRecursive(GameObject& object, int sceneHandle);

private:
    void InsertSystem(std::unique_ptr<RuntimeSystem> system);
    void RefreshHierarchy(GameObject& object);
    bool ShouldBeActive(const GameObject& object) const;
    void ActivateComponent(Component& component);
    void DeactivateComponent(Component& component);
    void RunPendingStarts();
    void ProcessDestroys();
    void DestroyNow(Object& object);
    void DestroyObjectTree(GameObject& root);
    void DestroyComponentNow(Component& component);
    void Bury(GameObject& object);
    void CompactAndFree();
    void FreeDying(size_t count);
    void RunFixedStep();
    static bool IsRunning(const MonoBehaviour* behaviour);
    void ListRunningBehaviours();
    template <typename F> void ForEachBehaviour(MonoBehaviour::Hook hook, F&& f);
    void ListSystemsByHook();
    template <typename F> void ForEachSystem(FramePhase phase, RuntimeSystem::Hook hook, F&& f);
    template <typename F> void Guard(Component& component, const char* hook, F&& f);

    template <typename T> static constexpr char kSystemKey = 0;

    std::unique_ptr<Clock> mClock;
    RoutineScheduler mRoutines;
    std::unique_ptr<SceneSystem> mScenes;
    std::unique_ptr<InputSystem> mInput;
    std::vector<std::unique_ptr<RuntimeSystem>> mSystems;
    mutable std::vector<std::pair<const void*, RuntimeSystem*>> mSystemLookups; // GetSystem's answers
    // Per hook, the systems in order that do something in it, as walked. A system joining
    // replaces them whole; lists replaced during a walk are kept until the outermost walk ends.
    using SystemList = std::vector<RuntimeSystem*>;
    std::array<std::unique_ptr<const SystemList>, RuntimeSystem::kHookCount> mSystemsByHook;
    std::vector<std::unique_ptr<const SystemList>> mRetiredSystemLists;
    int mSystemWalks = 0;
    bool mSystemListsStale = false; // a system turned out to leave a hook empty

    std::vector<std::unique_ptr<GameObject>> mObjects; // creation order; null where destroyed
    std::vector<MonoBehaviour*> mBehaviours;           // creation order; swept at frame end
    // Per per-frame hook, the running ones (started, enabled, not destroyed) that do something in
    // it, with their places in mBehaviours, as of mRunningListVersion; mRunningVersion changes
    // whenever any behaviour starts or stops running.
    struct Running
    {
        MonoBehaviour* behaviour;
        size_t index;
    };
    std::array<std::vector<Running>, MonoBehaviour::kHookCount> mRunning;
    uint64_t mRunningVersion = 1;
    uint64_t mRunningListVersion = 0;
    bool mRunningListsStale = false; // a behaviour turned out to leave a hook empty
    std::vector<MonoBehaviour*> mPendingStart;
    std::vector<Ref<Object>> mDestroyQueue;
    struct TimedDestroy
    {
        Ref<Object> target;
        double deadline;
    };
    std::vector<TimedDestroy> mTimedDestroys;
    std::vector<std::unique_ptr<Object>> mGraveyard;
    // Swept objects waiting to be freed, oldest first; kFreedPerFrame go at each frame's end, more
    // when over kMaxDying wait.
    static constexpr size_t kFreedPerFrame = 128;
    static constexpr size_t kMaxDying = 4096;
    std::deque<std::unique_ptr<Object>> mDying;
    std::vector<Transform*> mRefreshStack; // RefreshHierarchy's children, level after level
    std::vector<Ref<GameObject>> mBatchObjects;
    std::vector<Ref<Component>> mBatchComponents;
    int mBatchDepth = 0;

    double mLastFrameStart = 0.0;
    double mGameTime = 0.0;
    double mFixedTime = 0.0;
    double mUnscaledTime = 0.0;
    long long mFixedSteps = 0;
    bool mQuitRequested = false;
    bool mShutDown = false;
    bool mBehavioursDirty = false;
    uint64_t mComponentSetVersion = 1;
    uint64_t mTreeVersion = 1;
};

} // namespace engine
