#pragma once

#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"

#include <memory>
#include <string>

namespace testing_support {

// A runtime on a manual clock that advances a fixed frame time per frame.
class HeadlessApp
{
public:
    explicit HeadlessApp(float secondsPerFrame = 1.0f / 60.0f)
        : mClock(new engine::ManualClock()), runtime(std::unique_ptr<engine::Clock>(mClock)),
          frameSeconds(secondsPerFrame)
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
    // Runs frames until `seconds` of real time have passed.
    void RunSeconds(double seconds)
    {
        const double end = mClock->Now() + seconds - 1e-9;
        while (mClock->Now() < end)
            RunFrame(frameSeconds);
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

} // namespace testing_support
