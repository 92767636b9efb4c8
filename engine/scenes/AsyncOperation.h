#pragma once

#include "engine/core/Routine.h"

#include <functional>
#include <memory>
#include <string>

namespace engine {

// A background scene load. With allowSceneActivation false it holds at progress 0.9, not
// done, and every later load waits behind it.
class AsyncOperation
{
public:
    float progress = 0.0f;
    bool isDone = false;
    bool allowSceneActivation = true;

    std::function<void(AsyncOperation&)> completed;

    // co_await on an operation waits until it is done.
    struct Awaiter
    {
        std::shared_ptr<AsyncOperation> op;
        bool await_ready() const { return !op || op->isDone; }
        void await_suspend(Routine::Handle h) const
        {
            WaitUntil{[o = op] { return o->isDone; }}.await_suspend(h);
        }
        void await_resume() const {}
    };

private:
    friend class SceneSystem;
    std::string mSceneName;
    int mBuildIndex = -1;
};

inline AsyncOperation::Awaiter operator co_await(const std::shared_ptr<AsyncOperation>& op)
{
    return {op};
}

} // namespace engine
