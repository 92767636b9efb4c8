/*
 * Switches the game from one scene to the next. The static calls of SceneManager keep builders, a
 * fallback content source and the build list in one process-wide registry, and pass load requests
 * to the current runtime's SceneSystem. A request is only noted there; ProcessLoads later carries
 * it out through Swap, which destroys the old scene's objects, builds the new scene and tells the
 * subscribers. Names must be registered, or known to the source, before a load is asked for.
 */
#include "engine/scenes/SceneSystem.h"

#include "engine/core/Runtime.h"
#include "engine/services/Log.h"
#include "engine/services/Trace.h"

#include <algorithm>
#include <map>

namespace engine {

namespace {

struct Registry
{
    std::map<std::string, SceneManager::Builder> builders;
    SceneManager::Source source;
    SceneManager::SourceHas sourceHas;
    SceneManager::SourcePrepare sourcePrepare;
    SceneManager::SourceBuildAhead sourceBuildAhead;
    std::vector<std::string> buildList;
};

Registry& Reg()
{
    static Registry registry;
    return registry;
}

// A name listed twice yields its first position, and one that is not listed yields -1. Such a
// scene can still load, because Exists looks at the builders and the source, not at this list.
int BuildIndexOf(const std::string& name)
{
    auto& list = Reg().buildList;
    auto it = std::find(list.begin(), list.end(), name);
    return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

// A registered builder wins over the source for the same name. False means that neither supplied
// the scene; Swap logs that and keeps the empty scene active.
bool Build(const std::string& name, const Scene& scene)
{
    if (auto it = Reg().builders.find(name); it != Reg().builders.end()) {
        it->second(scene);
        return true;
    }
    return Reg().source && Reg().source(name, scene);
}

// Walks a copy so that a callback may add or remove subscriptions without invalidating the loop;
// one removed midway still gets this call. A std::exception from one callback is logged and the
// rest still run.
template <typename List, typename... Args> void Notify(const List& list, const Args&... args)
{
    auto copy = list;
    for (auto& [id, cb] : copy) {
        try {
            cb(args...);
        } catch (const std::exception& e) {
            Debug::LogErrorf("scene callback threw: {}", e.what());
        }
    }
}

template <typename List> void RemoveId(List& list, int id)
{
    list.erase(std::remove_if(list.begin(), list.end(), [id](const auto& p) { return p.first == id; }), list.end());
}

} // namespace

// ---- static facade -----------------------------------------------------------------------

void SceneManager::Register(const std::string& name, Builder builder)
{
    Reg().builders[name] = std::move(builder);
}
void SceneManager::SetSource(Source source, SourceHas has, SourcePrepare prepare, SourceBuildAhead buildAhead)
{
    Reg().source = std::move(source);
    Reg().sourceHas = std::move(has);
    Reg().sourcePrepare = std::move(prepare);
    Reg().sourceBuildAhead = std::move(buildAhead);
}
void SceneManager::SetBuildList(std::vector<std::string> names)
{
    Reg().buildList = std::move(names);
}
const std::vector<std::string>& SceneManager::BuildList()
{
    return Reg().buildList;
}

bool SceneManager::Exists(const std::string& name)
{
    if (Reg().builders.count(name))
        return true;
    return Reg().sourceHas && Reg().sourceHas(name);
}

void SceneManager::ClearRegistry()
{
    Reg() = Registry{};
}

// Returns before the scene changes: the swap waits for the next ProcessLoads. An unknown name is
// only logged.
void SceneManager::LoadScene(const std::string& name)
{
    Runtime::Current().scenes().RequestLoad(name);
}

void SceneManager::LoadScene(int buildIndex)
{
    auto& list = Reg().buildList;
    if (buildIndex < 0 || buildIndex >= static_cast<int>(list.size())) {
        Debug::LogErrorf("Scene with build index {} couldn't be loaded: the build list has {} scenes", buildIndex,
                         list.size());
        return;
    }
    LoadScene(list[static_cast<size_t>(buildIndex)]);
}

void SceneManager::BuildAhead(const std::string& name)
{
    if (!Reg().builders.contains(name) && Reg().sourceBuildAhead)
        Reg().sourceBuildAhead(name);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name)
{
    return Runtime::Current().scenes().RequestLoadAsync(name);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex)
{
    auto& list = Reg().buildList;
    if (buildIndex < 0 || buildIndex >= static_cast<int>(list.size())) {
        Debug::LogErrorf("Scene with build index {} couldn't be loaded: the build list has {} scenes", buildIndex,
                         list.size());
        return nullptr;
    }
    return LoadSceneAsync(list[static_cast<size_t>(buildIndex)]);
}

Scene SceneManager::GetActiveScene()
{
    return Runtime::Current().scenes().Active();
}

int SceneManager::AddSceneLoaded(std::function<void(const Scene&, LoadSceneMode)> cb)
{
    return Runtime::Current().scenes().AddSceneLoaded(std::move(cb));
}
int SceneManager::AddSceneUnloaded(std::function<void(const Scene&)> cb)
{
    return Runtime::Current().scenes().AddSceneUnloaded(std::move(cb));
}
int SceneManager::AddActiveSceneChanged(std::function<void(const Scene&, const Scene&)> cb)
{
    return Runtime::Current().scenes().AddActiveSceneChanged(std::move(cb));
}
void SceneManager::RemoveCallback(int id)
{
    Runtime::Current().scenes().RemoveCallback(id);
}

// ---- runtime side ------------------------------------------------------------------------

void SceneSystem::CreateInitialScene()
{
    mActive = Scene{mNextHandle++, "Untitled", -1};
}

bool SceneSystem::RequestLoad(const std::string& name)
{
    if (!SceneManager::Exists(name)) {
        Debug::LogErrorf("Scene '{}' couldn't be loaded because it has not been added to the build list", name);
        return false;
    }
    // There is one slot, so the last valid request before ProcessLoads wins: asking for A and then
    // B loads only B.
    mPendingLoad = name;
    return true;
}

std::shared_ptr<AsyncOperation> SceneSystem::RequestLoadAsync(const std::string& name)
{
    if (!SceneManager::Exists(name)) {
        Debug::LogErrorf("Scene '{}' couldn't be loaded because it has not been added to the build list", name);
        return nullptr;
    }
    auto op = std::make_shared<AsyncOperation>();
    op->mSceneName = name;
    op->mBuildIndex = BuildIndexOf(name);
    mAsyncQueue.push_back(op);
    // The prepare hook is skipped for names that Build would take from a registered builder.
    if (!Reg().builders.contains(name) && Reg().sourcePrepare)
        Reg().sourcePrepare(name);
    return op;
}

// A background load needs at least two calls: the first raises progress to 0.9 and returns, a
// later one swaps if activation is allowed. A pending direct load goes first and can be followed
// by a background swap in the same call.
void SceneSystem::ProcessLoads()
{
    if (mPendingLoad) {
        std::string name = std::move(*mPendingLoad);
        // Cleared before the swap, so that a load requested by a builder or callback during Swap
        // stays pending for the next call instead of being wiped.
        mPendingLoad.reset();
        Swap(name);
    }
    // One background load at a time; a held activation stalls the whole queue.
    if (mAsyncQueue.empty())
        return;
    auto op = mAsyncQueue.front();
    if (op->progress < 0.9f) {
        op->progress = 0.9f;
        return;
    }
    if (!op->allowSceneActivation)
        return;
    // Taken off the queue before the swap; the local op keeps the operation alive until completed
    // has run, which sees isDone already true.
    mAsyncQueue.pop_front();
    Swap(op->mSceneName);
    op->progress = 1.0f;
    op->isDone = true;
    if (op->completed)
        op->completed(*op);
}

void SceneSystem::Swap(const std::string& name)
{
    Scene old = mActive;
    mRuntime.DestroySceneObjects(old.handle);
    // These callbacks run after the old scene's objects are destroyed but while mActive still
    // names the old scene.
    Notify(mUnloaded, old);
    mActive = Scene{mNextHandle++, name, BuildIndexOf(name)};
    ++mLoadCount;
    {
        // The batch covers only the build and ends with this block, before the trace event and the
        // callbacks. A std::exception is logged and the load goes on with whatever was built.
        Runtime::LifecycleBatch batch(mRuntime);
        try {
            if (!Build(name, mActive))
                Debug::LogErrorf("Scene '{}' has no builder and no content; it loads empty", name);
        } catch (const std::exception& e) {
            Debug::LogErrorf("Scene '{}' failed while building: {}", name, e.what());
        }
    }
    Trace::Emit("scene_load", {{"scene", name}, {"buildIndex", mActive.buildIndex}});
    Notify(mActiveChanged, old, mActive);
    Notify(mLoaded, mActive, LoadSceneMode::Single);
}

int SceneSystem::AddSceneLoaded(std::function<void(const Scene&, LoadSceneMode)> cb)
{
    mLoaded.emplace_back(mNextCallbackId, std::move(cb));
    return mNextCallbackId++;
}
int SceneSystem::AddSceneUnloaded(std::function<void(const Scene&)> cb)
{
    mUnloaded.emplace_back(mNextCallbackId, std::move(cb));
    return mNextCallbackId++;
}
int SceneSystem::AddActiveSceneChanged(std::function<void(const Scene&, const Scene&)> cb)
{
    mActiveChanged.emplace_back(mNextCallbackId, std::move(cb));
    return mNextCallbackId++;
}
void SceneSystem::RemoveCallback(int id)
{
    RemoveId(mLoaded, id);
    RemoveId(mUnloaded, id);
    RemoveId(mActiveChanged, id);
}

} // namespace engine
