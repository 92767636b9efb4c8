/*
 * Declares the per-runtime state behind scene switching. Requests fill mPendingLoad or
 * mAsyncQueue, and ProcessLoads works them off by calling Swap, which replaces mActive and runs
 * the three callback lists. Until CreateInitialScene or a swap assigns it, mActive is a default
 * Scene.
 */
#pragma once

#include "engine/scenes/SceneManager.h"

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace engine {

class Runtime;

// The runtime's side of scene loading: the active scene, the pending load and the queue of
// background loads, processed once per frame before input.
class SceneSystem
{
public:
    // Scene handles start at 2 in mNextHandle and count up, so no scene created here is given this
    // value.
    static constexpr int kDontDestroyOnLoadHandle = 1;

    explicit SceneSystem(Runtime& runtime) : mRuntime(runtime) {}

    void CreateInitialScene();
    int ActiveHandle() const { return mActive.handle; }
    const Scene& Active() const { return mActive; }

    bool RequestLoad(const std::string& name);
    std::shared_ptr<AsyncOperation> RequestLoadAsync(const std::string& name);
    void ProcessLoads();

    int AddSceneLoaded(std::function<void(const Scene&, LoadSceneMode)> cb);
    int AddSceneUnloaded(std::function<void(const Scene&)> cb);
    int AddActiveSceneChanged(std::function<void(const Scene&, const Scene&)> cb);
    void RemoveCallback(int id);

    int LoadCount() const { return mLoadCount; }

private:
    void Swap(const std::string& name);

    Runtime& mRuntime;
    Scene mActive;
    int mNextHandle = 2;
    int mLoadCount = 0;
    std::optional<std::string> mPendingLoad;
    std::deque<std::shared_ptr<AsyncOperation>> mAsyncQueue;
    // One counter serves all three lists, so an id is unique across them and RemoveCallback can
    // search each list without knowing the kind.
    int mNextCallbackId = 1;
    std::vector<std::pair<int, std::function<void(const Scene&, LoadSceneMode)>>> mLoaded;
    std::vector<std::pair<int, std::function<void(const Scene&)>>> mUnloaded;
    std::vector<std::pair<int, std::function<void(const Scene&, const Scene&)>>> mActiveChanged;
};

} // namespace engine
