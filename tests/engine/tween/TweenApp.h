#pragma once

#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"

#include <memory>
#include <string>

// A runtime on a manual clock that advances a fixed frame time per frame.
class TweenApp
{
public:
    explicit TweenApp(float frameTime = 1.0f / 60.0f)
        : mClock(new engine::ManualClock()), runtime(std::unique_ptr<engine::Clock>(mClock)), frameSeconds(frameTime)
    {}

    void RunFrames(int count)
    {
        for (int i = 0; i < count; ++i)
            RunFrame(frameSeconds);
    }
    void RunFrame(double seconds)
    {
        mClock->Advance(seconds);
        runtime.Frame();
    }
    // Moves the live clock without running a frame (time spent away, in the background).
    void AdvanceClock(double seconds) { mClock->Advance(seconds); }

    template <typename T> T& Spawn(const std::string& name = "Object")
    {
        return engine::GameObject::Create(name).AddComponent<T>();
    }

private:
    engine::ManualClock* mClock;

public:
    engine::Runtime runtime;
    float frameSeconds;
};
