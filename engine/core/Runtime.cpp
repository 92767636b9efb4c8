/*
 * Drives one frame after another and owns the life of each game object. Frame advances the clocks,
 * then runs input, pending starts, fixed steps, updates, routines, late updates and drawing, with
 * queued destroys carried out between these stages. Activation flows down the tree through
 * RefreshHierarchy, which calls Awake, OnEnable and OnDisable and queues Start. Destruction runs
 * the hooks first, then moves the dead through mGraveyard to mDying, so pointers held by a running
 * pass stay readable until the frame ends. Version counters tell cached lists that the set of
 * running behaviours has changed.
 */
#include "engine/core/Runtime.h"

#include "engine/core/FrameStats.h"
#include "engine/input/InputSystem.h"
#include "engine/scenes/SceneSystem.h"
#include "engine/services/MainThread.h"

#include <algorithm>
#include <cassert>
#include <exception>

namespace engine {

namespace {
Runtime* gCurrent = nullptr;
}

Runtime::Runtime(std::unique_ptr<Clock> clock)
    : mClock(std::move(clock)), mScenes(std::make_unique<SceneSystem>(*this)), mInput(std::make_unique<InputSystem>())
{
    assert(!gCurrent && "one runtime at a time");
    ListSystemsByHook();
    gCurrent = this;
    Time::Reset();
    mLastFrameStart = mClock->Now();
    mScenes->CreateInitialScene();
}

Runtime::~Runtime()
{
    // Objects are freed while the systems still exist, because component destructors may touch
    // them, and gCurrent is cleared last so that code run on the way down can still call
    // Current().
    Shutdown();
    FreeDying(mDying.size());
    mSystemsByHook = {};
    mSystemLookups.clear();
    mSystems.clear();
    gCurrent = nullptr;
}

Runtime& Runtime::Current()
{
    assert(gCurrent && "no runtime");
    return *gCurrent;
}

bool Runtime::HasCurrent()
{
    return gCurrent != nullptr;
}

void Runtime::InsertSystem(std::unique_ptr<RuntimeSystem> system)
{
    // upper_bound puts a newcomer behind systems of equal order: with orders 0, 10, 10, a new 10
    // goes last and a new 5 goes second.
    auto at = std::upper_bound(mSystems.begin(), mSystems.end(), system->order(),
                               [](int order, const auto& s) { return order < s->order(); });
    mSystems.insert(at, std::move(system));
    mSystemLookups.clear();
    ListSystemsByHook();
}

void Runtime::ListSystemsByHook()
{
    for (int hook = 0; hook < RuntimeSystem::kHookCount; ++hook) {
        auto list = std::make_unique<SystemList>();
        for (const auto& s : mSystems)
            if (s->Uses(static_cast<RuntimeSystem::Hook>(hook)))
                list->push_back(s.get());
        // A walk further up the stack may be reading the old list, so it is kept until the
        // outermost walk ends.
        if (mSystemWalks > 0 && mSystemsByHook[hook])
            mRetiredSystemLists.push_back(std::move(mSystemsByHook[hook]));
        mSystemsByHook[hook] = std::move(list);
    }
    mSystemListsStale = false;
}

template <typename F> void Runtime::ForEachSystem(FramePhase phase, RuntimeSystem::Hook hook, F&& f)
{
    // A system may join while the systems run (a contact message starts the first tween, which
    // adds the tween system). Joining replaces the lists rather than changing them, so this
    // walk keeps the list it started with; the newcomer takes part from the next phase on.
    if (mSystemListsStale && mSystemWalks == 0)
        ListSystemsByHook();
    struct Walk
    {
        Runtime& runtime;
        explicit Walk(Runtime& r) : runtime(r) { ++runtime.mSystemWalks; }
        ~Walk()
        {
            if (--runtime.mSystemWalks == 0)
                runtime.mRetiredSystemLists.clear();
        }
    } walk(*this);
    const SystemList& systems = *mSystemsByHook[hook];
    FrameStats* stats = FrameStats::Active();
    for (RuntimeSystem* s : systems) {
        if (stats)
            stats->Switch(FrameStats::PhaseOf(*s, phase));
        f(*s);
        // Uses is asked again after the call, and a system that no longer reports the hook makes
        // the next outermost walk rebuild the lists.
        mSystemListsStale |= !s->Uses(hook);
    }
}

namespace {
// The frame statistics' hook: from here on the frame's time counts in `phase`.
void CountIn(FramePhase phase)
{
    if (FrameStats* stats = FrameStats::Active())
        stats->Switch(phase);
}
} // namespace

template <typename F> void Runtime::Guard(Component& component, const char* hook, F&& f)
{
    // Catches what a script hook throws and logs it, so one failing component does not end the
    // pass for those after it.
    try {
        f();
    } catch (const std::exception& e) {
        Debug::LogErrorf("{} of '{}' ({}) threw: {}", hook, component.name(), component.TypeName(), e.what());
    } catch (...) {
        Debug::LogErrorf("{} of '{}' ({}) threw an unknown exception", hook, component.name(), component.TypeName());
    }
}

bool Runtime::IsRunning(const MonoBehaviour* b)
{
    return b && b->mStarted && b->mEnabledCalled && !b->mDestroyed;
}

void Runtime::ListRunningBehaviours()
{
    for (auto& list : mRunning)
        list.clear();
    for (size_t i = 0; i < mBehaviours.size(); ++i) {
        MonoBehaviour* b = mBehaviours[i];
        if (!IsRunning(b))
            continue;
        for (int hook = 0; hook < MonoBehaviour::kHookCount; ++hook)
            if (b->Uses(static_cast<MonoBehaviour::Hook>(hook)))
                mRunning[hook].push_back({b, i});
    }
    mRunningListVersion = mRunningVersion;
    mRunningListsStale = false;
}

template <typename F> void Runtime::ForEachBehaviour(MonoBehaviour::Hook hook, F&& f)
{
    // Most behaviours are not running (templates, hidden screens), and most that are leave some
    // hooks empty, so the pass walks the list of those running with this hook. As soon as a hook
    // changes which ones run, it goes on over every behaviour from where it stands, as if it had
    // walked them all: one enabled by an earlier hook still runs in this pass, one disabled by it
    // does not.
    if (mRunningListVersion != mRunningVersion || mRunningListsStale)
        ListRunningBehaviours();
    const uint64_t version = mRunningVersion;
    const std::vector<Running>& running = mRunning[hook];
    for (size_t k = 0; k < running.size(); ++k) {
        const auto [b, index] = running[k];
        f(*b);
        // b is still readable if its hook destroyed it, as CompactAndFree, which frees the dead,
        // runs at the end of the frame.
        mRunningListsStale |= !b->Uses(hook);
        // With listed places 2, 5 and 9, a change made at 5 continues with 6, 7, 8 and so on,
        // testing each behaviour afresh.
        if (mRunningVersion == version)
            continue;
        // Index loop: hooks may add behaviours; those wait for their Start.
        for (size_t i = index + 1; i < mBehaviours.size(); ++i)
            if (MonoBehaviour* next = mBehaviours[i]; IsRunning(next) && next->Uses(hook))
                f(*next);
        return;
    }
}

// ---- the frame ---------------------------------------------------------------------------

void Runtime::Frame()
{
    const double now = mClock->Now();
    const double realDelta = std::max(0.0, now - mLastFrameStart);
    mLastFrameStart = now;
    ++Time::frameCount;
    mUnscaledTime += realDelta;
    Time::unscaledDeltaTime = static_cast<float>(realDelta);
    Time::unscaledTime = static_cast<float>(mUnscaledTime);
    // The cap applies before the scale: with a maximum of 0.1 and a scale of 2, a frame of 0.5 s
    // adds 0.2 s of game time, while unscaledTime takes the full 0.5.
    const double delta = std::min(realDelta, static_cast<double>(Time::maximumDeltaTime)) * Time::timeScale;
    mGameTime += delta;
    Time::deltaTime = static_cast<float>(delta);
    Time::time = static_cast<float>(mGameTime);

    if (FrameStats* stats = FrameStats::Active())
        stats->BeginFrame(Time::frameCount);

    mScenes->ProcessLoads();
    CountIn(FramePhase::Input);
    ForEachSystem(FramePhase::Input, RuntimeSystem::kInputPoll, [&](RuntimeSystem& s) { s.OnInputPoll(); });
    // Switched back because ForEachSystem leaves the statistics in the phase of the last system it
    // ran.
    CountIn(FramePhase::Input);
    mInput->Sample();
    MainThread::Drain();
    ForEachSystem(FramePhase::Systems, RuntimeSystem::kFrameStart, [&](RuntimeSystem& s) { s.OnFrameStart(); });
    CountIn(FramePhase::Scripts);
    // Behaviours enabled since the last frame get their Start here, before their first FixedUpdate
    // or Update.
    RunPendingStarts();
    ProcessDestroys();

    // The fixed clock catches up with the game clock. With a step of 0.02, mFixedTime 1.00 and
    // mGameTime 1.05, steps run at 1.02 and 1.04 and the remaining 0.01 waits for a later frame. A
    // step of zero skips the loop, which would otherwise never end.
    const double step = Time::fixedDeltaTime;
    while (step > 0.0 && mFixedTime + step <= mGameTime + 1e-9)
        RunFixedStep();

    CountIn(FramePhase::Scripts);
    ForEachBehaviour(MonoBehaviour::kUpdate, [this](MonoBehaviour& b) { Guard(b, "Update", [&] { b.Update(); }); });
    ForEachSystem(FramePhase::Systems, RuntimeSystem::kUpdate, [&](RuntimeSystem& s) { s.OnUpdate(); });
    CountIn(FramePhase::Scripts);
    mRoutines.ResumeAfterUpdate();
    // Destroy with no delay only queues the target, so no hook runs while this list is walked; the
    // ProcessDestroys below carries it out in the same frame. Targets that died earlier read null
    // and are dropped.
    for (auto& timed : mTimedDestroys) {
        if (timed.target && mGameTime >= timed.deadline - 1e-9) {
            Destroy(*timed.target);
            timed.target = nullptr;
        }
    }
    std::erase_if(mTimedDestroys, [](const TimedDestroy& t) { return !t.target; });
    RunPendingStarts();
    ProcessDestroys();

    ForEachSystem(FramePhase::Systems, RuntimeSystem::kBeforeLateUpdate,
                  [&](RuntimeSystem& s) { s.OnBeforeLateUpdate(); });
    CountIn(FramePhase::Scripts);
    ForEachBehaviour(MonoBehaviour::kLateUpdate,
                     [this](MonoBehaviour& b) { Guard(b, "LateUpdate", [&] { b.LateUpdate(); }); });
    ForEachSystem(FramePhase::Systems, RuntimeSystem::kLateUpdate, [&](RuntimeSystem& s) { s.OnLateUpdate(); });
    CountIn(FramePhase::Scripts);
    RunPendingStarts();
    ProcessDestroys();

    ForEachSystem(FramePhase::Drawing, RuntimeSystem::kRender, [&](RuntimeSystem& s) { s.OnRender(); });
    CountIn(FramePhase::Scripts);
    mRoutines.ResumeAtEndOfFrame();
    // A Start queued from here on waits for the next frame, but destroys are still carried out
    // now.
    ProcessDestroys();
    CountIn(FramePhase::Systems);
    // Last, because it renumbers slots and frees memory that the passes above refer to by index or
    // pointer.
    CompactAndFree();
    if (FrameStats* stats = FrameStats::Active())
        stats->EndFrameWork();
}

void Runtime::RunFixedStep()
{
    const float step = Time::fixedDeltaTime;
    mFixedTime += step;
    ++mFixedSteps;
    // Between here and the end of the step, scripts see the fixed clock: deltaTime is the step and
    // time is mFixedTime.
    Time::inFixedTimeStep = true;
    Time::deltaTime = step;
    Time::time = Time::fixedTime = static_cast<float>(mFixedTime);
    CountIn(FramePhase::Scripts);
    ForEachBehaviour(MonoBehaviour::kFixedUpdate,
                     [this](MonoBehaviour& b) { Guard(b, "FixedUpdate", [&] { b.FixedUpdate(); }); });
    ForEachSystem(FramePhase::Systems, RuntimeSystem::kFixedStep, [&](RuntimeSystem& s) { s.OnFixedStep(step); });
    CountIn(FramePhase::Scripts);
    mRoutines.ResumeAfterFixedStep();
    RunPendingStarts();
    ProcessDestroys();
    Time::inFixedTimeStep = false;
    // Puts back the frame's own values, by the same cap and scale as in Frame, for the update
    // stages that follow.
    Time::deltaTime = static_cast<float>(
        std::min(static_cast<double>(Time::unscaledDeltaTime), static_cast<double>(Time::maximumDeltaTime)) *
        Time::timeScale);
    Time::time = static_cast<float>(mGameTime);
}

void Runtime::RunPendingStarts()
{
    // The size is read on each turn: a Start that enables another script appends it, and it starts
    // in this same run.
    for (size_t i = 0; i < mPendingStart.size(); ++i) {
        MonoBehaviour* b = mPendingStart[i];
        if (!b || b->mDestroyed || b->mStarted)
            continue;
        b->mStartPending = false;
        mPendingStart[i] = nullptr;
        // Disabled or deactivated since its OnEnable: it queues again on the next OnEnable.
        if (!b->mEnabledCalled)
            continue;
        // Set before the call, so that disabling and enabling inside Start does not queue a second
        // one.
        b->mStarted = true;
        ++mRunningVersion;
        Guard(*b, "Start", [&] { b->Start(); });
    }
    mPendingStart.clear();
}

// ---- activation --------------------------------------------------------------------------

bool Runtime::ShouldBeActive(const GameObject& go) const
{
    // Reads just the parent's cached flag, so a parent must be refreshed before its children. An
    // object without a scene, such as a template, is inactive whatever its own flag says.
    if (!go.mActiveSelf || go.mSceneHandle == GameObject::kNoScene || !go.IsAlive())
        return false;
    if (Transform* parent = go.mTransform->parent())
        return parent->gameObject().mActiveInHierarchy;
    return true;
}

void Runtime::RefreshHierarchy(GameObject& go)
{
    if (mBatchDepth > 0)
        return;
    const bool should = ShouldBeActive(go);
    if (should == go.mActiveInHierarchy)
        return;
    // Flipped before any hook runs, so hooks see the new state and a nested call can tell that
    // this change is already under way.
    go.mActiveInHierarchy = should;
    ++mTreeVersion;
    if (should)
        go.mWasEverActive = true;
    // Index loops: a hook may add components or deactivate the object again.
    for (size_t i = 0; i < go.mComponents.size(); ++i) {
        // A hook has turned the object back, and the nested call has already dealt with the
        // components.
        if (go.mActiveInHierarchy != should)
            return;
        Component& c = *go.mComponents[i];
        if (c.mDestroyed)
            continue;
        if (should)
            ActivateComponent(c);
        else
            DeactivateComponent(c);
    }
    // The children as they were before any hook ran, kept on one stack shared by the whole walk
    // (a hook may reparent or destroy them; a destroyed one stays in memory until the frame's end,
    // so it is skipped by its cleared slot).
    const auto& children = go.mTransform->children();
    if (children.empty())
        return;
    // Nested calls push above end and shrink the stack back to their own base. With base 0 and
    // three children, the walk of child 0 uses places from 3 up. Access is by index because a push
    // may move the storage.
    const size_t base = mRefreshStack.size();
    mRefreshStack.insert(mRefreshStack.end(), children.begin(), children.end());
    const size_t end = mRefreshStack.size();
    for (size_t i = base; i < end; ++i)
        if (Transform* child = mRefreshStack[i]; child->IsAlive() && go.mActiveInHierarchy == should)
            RefreshHierarchy(child->gameObject());
    mRefreshStack.resize(base);
}

void Runtime::ActivateComponent(Component& c)
{
    GameObject& go = *c.mGameObject;
    if (!c.mAwoken) {
        c.mAwoken = true;
        Guard(c, "Awake", [&] { c.Awake(); });
        // Awake may deactivate its object or destroy the component, in which case OnEnable must
        // not follow.
        if (!go.mActiveInHierarchy || c.mDestroyed)
            return;
    }
    if (c.IsEnabledSelf() && !c.mEnabledCalled) {
        c.mEnabledCalled = true;
        ++mRunningVersion;
        // mStartPending prevents a second entry when a script is switched off and on again before
        // its Start has run.
        if (MonoBehaviour* mb = c.AsScript(); mb && !mb->mStarted && !mb->mStartPending) {
            mb->mStartPending = true;
            mPendingStart.push_back(mb);
        }
        Guard(c, "OnEnable", [&] { c.OnEnable(); });
    }
}

void Runtime::DeactivateComponent(Component& c)
{
    if (c.mEnabledCalled) {
        c.mEnabledCalled = false;
        ++mRunningVersion;
        Guard(c, "OnDisable", [&] { c.OnDisable(); });
    }
    // Routines end with the object's deactivation even if the script itself was disabled.
    // Switching off just the script, in OnEnabledChanged, leaves them running.
    if (MonoBehaviour* mb = c.AsScript())
        mb->StopAllCoroutines();
}

void Runtime::OnComponentAdded(Component& c)
{
    ++mComponentSetVersion;
    ++mTreeVersion;
    if (MonoBehaviour* mb = c.AsScript()) {
        mb->mBehaviourSlot = mBehaviours.size();
        mBehaviours.push_back(mb);
    }
    if (mBatchDepth > 0) {
        mBatchComponents.emplace_back(&c);
        return;
    }
    if (c.mGameObject->mActiveInHierarchy)
        ActivateComponent(c);
}

void Runtime::OnActiveSelfChanged(GameObject& go)
{
    RefreshHierarchy(go);
}

void Runtime::OnEnabledChanged(Behaviour& b)
{
    ++mTreeVersion;
    // On an inactive object nothing needs to run: ActivateComponent reads the enabled flag when
    // the object becomes active.
    if (mBatchDepth > 0 || !b.mGameObject->mActiveInHierarchy || b.mDestroyed)
        return;
    if (b.enabled()) {
        ActivateComponent(b);
    } else if (b.mEnabledCalled) {
        b.mEnabledCalled = false;
        ++mRunningVersion;
        Guard(b, "OnDisable", [&] { b.OnDisable(); });
    }
}

void Runtime::OnParentChanged(GameObject& go)
{
    ++mTreeVersion;
    // A child takes its new parent's scene; an object moved to the root keeps the one it had.
    if (Transform* parent = go.mTransform->parent())
        SetSceneHandleRecursive(go, parent->gameObject().mSceneHandle);
    RefreshHierarchy(go);
}

void Runtime::SetSceneHandleRecursive(GameObject& go, int sceneHandle)
{
    // Kept equal over a whole tree, because DestroySceneObjects looks at the handle of the root
    // alone.
    go.mSceneHandle = sceneHandle;
    for (Transform* child : go.mTransform->children())
        SetSceneHandleRecursive(child->gameObject(), sceneHandle);
}

Runtime::LifecycleBatch::~LifecycleBatch()
{
    if (--mRuntime.mBatchDepth > 0)
        return;
    // Taken out of the runtime first, since a hook may open a batch of its own, which fills these
    // lists again.
    auto objects = std::move(mRuntime.mBatchObjects);
    auto components = std::move(mRuntime.mBatchComponents);
    mRuntime.mBatchObjects.clear();
    mRuntime.mBatchComponents.clear();
    // Parents before children: a root refresh walks its subtree.
    for (auto& go : objects) {
        if (!go)
            continue;
        // For a chain A, B, C built in one batch, this refreshes A only; B and C are reached from
        // it. An object hung under a parent from outside the batch is refreshed itself.
        Transform* parent = go->transform().parent();
        if (!parent || !parent->gameObject().mInLifecycleBatch)
            mRuntime.RefreshHierarchy(*go);
    }
    for (auto& go : objects)
        if (go)
            go->mInLifecycleBatch = false;
    // Components added in the batch to objects that were already active.
    for (auto& c : components)
        if (c && c->mGameObject->mActiveInHierarchy && !c->mAwoken)
            mRuntime.ActivateComponent(*c);
}

// ---- creation and lookup -----------------------------------------------------------------

GameObject& Runtime::CreateGameObject(std::string name, Transform* parent)
{
    auto owned = std::make_unique<GameObject>(std::move(name));
    GameObject& go = *owned;
    go.mRuntimeSlot = mObjects.size();
    mObjects.push_back(std::move(owned));
    ++mTreeVersion;
    go.mSceneHandle = parent ? parent->gameObject().mSceneHandle : mScenes->ActiveHandle();
    if (parent) {
        go.mTransform->mParent = parent;
        parent->mChildren.push_back(go.mTransform);
    }
    if (mBatchDepth > 0) {
        go.mInLifecycleBatch = true;
        mBatchObjects.emplace_back(&go);
    } else
        RefreshHierarchy(go);
    return go;
}

GameObject& Runtime::CreateTemplateObject(std::string name, Transform* parent)
{
    auto owned = std::make_unique<GameObject>(std::move(name));
    GameObject& go = *owned;
    go.mRuntimeSlot = mObjects.size();
    mObjects.push_back(std::move(owned));
    ++mTreeVersion;
    // Without a scene ShouldBeActive is false, so none of its components wake until Adopt gives it
    // one.
    go.mSceneHandle = GameObject::kNoScene;
    if (parent) {
        go.mTransform->mParent = parent;
        parent->mChildren.push_back(go.mTransform);
    }
    return go;
}

// Turns prebuilt templates into live objects, with new ids and places at the end of the lists, as
// if created now. An open batch is required: the hooks run when it ends.
void Runtime::Adopt(const std::vector<GameObject*>& roots, Transform* parent)
{
    assert(mBatchDepth > 0);
    // A build makes each object, then its components, then its children in order.
    std::vector<GameObject*> trees;
    std::vector<GameObject*> stack;
    for (GameObject* root : roots) {
        assert(root->mSceneHandle == GameObject::kNoScene && !root->mTransform->parent());
        stack.push_back(root);
        while (!stack.empty()) {
            GameObject* go = stack.back();
            stack.pop_back();
            trees.push_back(go);
            const auto& children = go->mTransform->children();
            for (auto it = children.rbegin(); it != children.rend(); ++it)
                stack.push_back(&(*it)->gameObject());
        }
    }
    for (GameObject* go : trees) {
        go->TakeNewInstanceId();
        for (const auto& c : go->mComponents)
            c->TakeNewInstanceId();
        // Moving the owning pointer leaves the object's address unchanged and an empty place
        // behind, which CompactAndFree removes.
        std::unique_ptr<GameObject> owned = std::move(mObjects[go->mRuntimeSlot]);
        go->mRuntimeSlot = mObjects.size();
        mObjects.push_back(std::move(owned));
    }
    for (GameObject* go : trees) {
        for (size_t i = 1; i < go->mComponents.size(); ++i) {
            Component& c = *go->mComponents[i];
            if (MonoBehaviour* mb = c.AsScript()) {
                // The old place is left empty until the frame's end compacts the list: a pass over
                // the behaviours may be under way, by index.
                if (mb->mBehaviourSlot < mBehaviours.size() && mBehaviours[mb->mBehaviourSlot] == mb)
                    mBehaviours[mb->mBehaviourSlot] = nullptr;
                mb->mBehaviourSlot = mBehaviours.size();
                mBehaviours.push_back(mb);
            }
            mBatchComponents.emplace_back(&c);
        }
        go->mInLifecycleBatch = true;
        mBatchObjects.emplace_back(go);
    }
    mBehavioursDirty = true;
    ++mComponentSetVersion;
    ++mTreeVersion;
    for (GameObject* root : roots) {
        if (parent)
            root->mTransform->SetParent(parent, false);
        else
            SetSceneHandleRecursive(*root, mScenes->ActiveHandle());
    }
}

GameObject* Runtime::FindGameObject(std::string_view name) const
{
    for (const auto& go : mObjects)
        if (go && go->mActiveInHierarchy && !go->IsDestroyPending() && go->name == name)
            return go.get();
    return nullptr;
}

int Runtime::RootSiblingIndex(const GameObject& object) const
{
    // The index counts earlier roots of the same scene in mObjects, so roots A, B and C give C the
    // index 2. An object that is not a root is never met and gives 0.
    int index = 0;
    for (const auto& go : mObjects) {
        if (!go || go->mTransform->parent() || go->mSceneHandle != object.mSceneHandle)
            continue;
        if (go.get() == &object)
            return index;
        ++index;
    }
    return 0;
}

size_t Runtime::ObjectCount() const
{
    return static_cast<size_t>(
        std::count_if(mObjects.begin(), mObjects.end(), [](const auto& go) { return go != nullptr; }));
}

// ---- destruction -------------------------------------------------------------------------

void Runtime::Destroy(Object& object, float delaySeconds)
{
    if (!object.IsAlive())
        return;
    if (dynamic_cast<Transform*>(&object)) {
        Debug::LogError("Destroying the transform component is not allowed; destroy its game object instead");
        return;
    }
    // A delayed destroy does not mark the object, so an immediate Destroy can still overtake it;
    // the Ref then reads null when the time comes.
    if (delaySeconds > 0.0f) {
        mTimedDestroys.push_back({Ref<Object>(&object), mGameTime + delaySeconds});
        return;
    }
    if (object.IsDestroyPending())
        return;
    object.MarkDestroyPending();
    mDestroyQueue.emplace_back(&object);
}

void Runtime::DestroyImmediate(Object& object)
{
    if (!object.IsAlive())
        return;
    if (dynamic_cast<Transform*>(&object)) {
        Debug::LogError("Destroying the transform component is not allowed; destroy its game object instead");
        return;
    }
    DestroyNow(object);
}

void Runtime::ProcessDestroys()
{
    // Hooks run while destroying may destroy more; drain until quiet.
    while (!mDestroyQueue.empty()) {
        auto queue = std::move(mDestroyQueue);
        mDestroyQueue.clear();
        // Read through the handle, because an earlier entry may already have destroyed this one,
        // as when a parent and its child are both queued.
        for (auto& ref : queue)
            if (Object* o = ref.Get())
                DestroyNow(*o);
    }
}

void Runtime::DestroyNow(Object& object)
{
    if (auto* go = dynamic_cast<GameObject*>(&object))
        DestroyObjectTree(*go);
    else if (auto* c = dynamic_cast<Component*>(&object))
        DestroyComponentNow(*c);
}

void Runtime::DestroyComponentNow(Component& c)
{
    if (c.mDestroyed)
        return;
    // Hooks run while the component still counts as alive: first OnDisable, then OnDestroy, the
    // latter just for one that had its Awake.
    DeactivateComponent(c);
    if (c.mAwoken)
        Guard(c, "OnDestroy", [&] { c.OnDestroy(); });
    c.mDestroyed = true;
    ++mRunningVersion;
    ++mComponentSetVersion;
    ++mTreeVersion;
    c.ClearSlot();
    auto& list = c.mGameObject->mComponents;
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == &c; });
    if (it != list.end()) {
        // Parked, not freed, since the code that called for the destruction may be running inside
        // this component.
        mGraveyard.push_back(std::move(*it));
        list.erase(it);
    }
    mBehavioursDirty = true;
}

void Runtime::DestroyObjectTree(GameObject& root)
{
    if (!root.IsAlive())
        return;
    // The tree is listed before any hook runs, and each stage covers the whole list before the
    // next begins: OnDisable, OnDestroy, then clearing the handles. An OnDestroy can thus still
    // reach other objects of the tree through their handles.
    std::vector<GameObject*> tree;
    std::vector<GameObject*> stack{&root};
    while (!stack.empty()) {
        GameObject* go = stack.back();
        stack.pop_back();
        tree.push_back(go);
        for (Transform* child : go->mTransform->children())
            stack.push_back(&child->gameObject());
    }
    for (GameObject* go : tree) {
        go->MarkDestroyPending();
        go->mActiveInHierarchy = false;
        for (auto& c : go->mComponents)
            if (!c->mDestroyed)
                DeactivateComponent(*c);
    }
    for (GameObject* go : tree) {
        if (!go->mWasEverActive)
            continue;
        for (size_t i = 0; i < go->mComponents.size(); ++i) {
            Component& c = *go->mComponents[i];
            if (c.mAwoken && !c.mDestroyed)
                Guard(c, "OnDestroy", [&] { c.OnDestroy(); });
        }
    }
    // Just the root is unlinked; links inside the tree stay, as the whole tree dies together.
    if (Transform* parent = root.mTransform->parent())
        parent->RemoveChild(root.mTransform);
    root.mTransform->mParent = nullptr;
    ++mComponentSetVersion;
    ++mRunningVersion;
    ++mTreeVersion;
    for (GameObject* go : tree) {
        for (auto& c : go->mComponents) {
            c->mDestroyed = true;
            c->ClearSlot();
        }
        go->ClearSlot();
    }
    for (GameObject* go : tree)
        Bury(*go);
    mBehavioursDirty = true;
}

void Runtime::Bury(GameObject& go)
{
    // The components go along inside their object. The place in mObjects stays empty, so the slots
    // of other objects remain valid until compaction.
    mGraveyard.push_back(std::move(mObjects[go.mRuntimeSlot]));
}

void Runtime::CompactAndFree()
{
    if (mBehavioursDirty) {
        // These filters read mDestroyed through the pointers, so they must run before the dead are
        // freed below.
        std::erase_if(mPendingStart, [](MonoBehaviour* b) { return b && b->mDestroyed; });
        std::erase_if(mBehaviours, [](MonoBehaviour* b) { return !b || b->mDestroyed; });
        for (size_t i = 0; i < mBehaviours.size(); ++i)
            mBehaviours[i]->mBehaviourSlot = i;
        std::erase_if(mObjects, [](const auto& go) { return go == nullptr; });
        for (size_t i = 0; i < mObjects.size(); ++i)
            mObjects[i]->mRuntimeSlot = i;
        mBehavioursDirty = false;
        ++mRunningVersion; // the places in mBehaviours moved
    }
    // Destructors of engine components may touch their systems; all of them still exist. The dead
    // are freed a slice a frame, oldest first: a level change kills a whole scene at once, and
    // freeing it touches every one of its objects again. Nothing reaches them any more: handles
    // read null, every hook ran, and each system let them go when they were disabled.
    // Loads coming faster than that (a test reloading every frame) never let more than kMaxDying
    // wait.
    for (auto& dead : mGraveyard)
        mDying.push_back(std::move(dead));
    mGraveyard.clear();
    // Frees the normal slice or the excess over kMaxDying, whichever is larger: 50 above the limit
    // means at least 50 freed now.
    FreeDying(std::max(kFreedPerFrame, mDying.size() > kMaxDying ? mDying.size() - kMaxDying : 0));
}

void Runtime::FreeDying(size_t count)
{
    while (count-- > 0 && !mDying.empty()) {
        // Taken off the queue before it is destroyed, so a destructor does not meet a half-removed
        // entry.
        std::unique_ptr<Object> dead = std::move(mDying.front());
        mDying.pop_front();
    }
}

void Runtime::DontDestroyOnLoad(Object& object)
{
    GameObject* go = dynamic_cast<GameObject*>(&object);
    if (auto* c = dynamic_cast<Component*>(&object))
        go = &c->gameObject();
    if (!go || !go->IsAlive())
        return;
    if (go->mTransform->parent()) {
        Debug::LogWarning("DontDestroyOnLoad only works for root GameObjects or components on root GameObjects.");
        return;
    }
    // The tree leaves its scene for a handle of its own, so DestroySceneObjects called for the old
    // scene no longer finds it.
    SetSceneHandleRecursive(*go, SceneSystem::kDontDestroyOnLoadHandle);
}

void Runtime::DestroySceneObjects(int sceneHandle)
{
    // Collected first, because the hooks and Bury change mObjects; a root destroyed by another's
    // hook reads null.
    std::vector<Ref<GameObject>> roots;
    for (const auto& go : mObjects)
        if (go && go->mSceneHandle == sceneHandle && !go->mTransform->parent())
            roots.emplace_back(go.get());
    for (auto& root : roots)
        if (root)
            DestroyObjectTree(*root);
    std::erase_if(mPendingStart, [](MonoBehaviour* b) { return b && b->mDestroyed; });
}

// ---- application -------------------------------------------------------------------------

void Runtime::SendApplicationFocus(bool hasFocus)
{
    // The test is for an active object, not for IsRunning, so a disabled script or one still
    // waiting for Start gets this call too. Behaviours added by a hook are reached as well.
    for (size_t i = 0; i < mBehaviours.size(); ++i) {
        MonoBehaviour* b = mBehaviours[i];
        if (b && !b->mDestroyed && b->gameObject().activeInHierarchy())
            Guard(*b, "OnApplicationFocus", [&] { b->OnApplicationFocus(hasFocus); });
    }
    ForEachSystem(FramePhase::Input, RuntimeSystem::kApplicationFocus,
                  [&](RuntimeSystem& s) { s.OnApplicationFocus(hasFocus); });
}

void Runtime::SendApplicationPause(bool paused)
{
    for (size_t i = 0; i < mBehaviours.size(); ++i) {
        MonoBehaviour* b = mBehaviours[i];
        if (b && !b->mDestroyed && b->gameObject().activeInHierarchy())
            Guard(*b, "OnApplicationPause", [&] { b->OnApplicationPause(paused); });
    }
    ForEachSystem(FramePhase::Input, RuntimeSystem::kApplicationPause,
                  [&](RuntimeSystem& s) { s.OnApplicationPause(paused); });
}

void Runtime::Shutdown()
{
    if (mShutDown)
        return;
    // Set at once, so the destructor's call does nothing after an explicit Shutdown.
    mShutDown = true;
    for (size_t i = 0; i < mBehaviours.size(); ++i) {
        MonoBehaviour* b = mBehaviours[i];
        if (b && !b->mDestroyed && b->gameObject().activeInHierarchy())
            Guard(*b, "OnApplicationQuit", [&] { b->OnApplicationQuit(); });
    }
    std::vector<Ref<GameObject>> roots;
    for (const auto& go : mObjects)
        if (go && !go->mTransform->parent())
            roots.emplace_back(go.get());
    for (auto& root : roots)
        if (root)
            DestroyObjectTree(*root);
    mRoutines.StopAll();
    mPendingStart.clear();
    mBehavioursDirty = true;
    CompactAndFree();
    // Empties what the one slice in CompactAndFree left, while the systems are still there.
    FreeDying(mDying.size());
}

} // namespace engine
