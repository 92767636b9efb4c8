#pragma once

#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"

#include <memory>
#include <string>

// A runtime on a manual clock that moves a fixed frame time per frame; time scale back to 1
// when it ends, so no test leaks a pause into the next.
class CoreTestApp
{
public:
    explicit CoreTestApp(float frameTime = 1.0f / 60.0f)
        : mClock(new engine::ManualClock()), runtime(std::unique_ptr<engine::Clock>(mClock)), mFrameTime(frameTime)
    {}
    ~CoreTestApp() { engine::Time::timeScale = 1.0f; }
    CoreTestApp(const CoreTestApp&) = delete;
    CoreTestApp& operator=(const CoreTestApp&) = delete;

    void RunFrames(int count)
    {
        for (int i = 0; i < count; ++i) {
            mClock->Advance(mFrameTime);
            runtime.Frame();
        }
    }

    template <typename T> T& Spawn(const std::string& name = "Object")
    {
        return engine::GameObject::Create(name).AddComponent<T>();
    }

private:
    engine::ManualClock* mClock;

public:
    engine::Runtime runtime;

private:
    float mFrameTime;
};
