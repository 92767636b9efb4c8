#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

class MonoBehaviour;

// One started routine: its stack of nested coroutine frames and what the top one waits for.
struct RoutineState
{
    ~RoutineState();

    Routine::Handle root;               // owned
    std::vector<Routine::Handle> stack; // root first; nested frames are owned by their awaiters
    MonoBehaviour* owner = nullptr;     // cleared when the routine ends
    std::string ownerName;
    RoutineWait wait;
    bool running = false;
    bool stopRequested = false;
    bool finished = false;
};

// Resumes routines at the frame's fixed points, in the order they were started.
class RoutineScheduler
{
public:
    ~RoutineScheduler();

    Coroutine Start(MonoBehaviour& owner, Routine routine);
    void Stop(const std::shared_ptr<RoutineState>& state);

    void ResumeAfterUpdate();
    void ResumeAfterFixedStep();
    void ResumeAtEndOfFrame();
    void StopAll();

    size_t ActiveCount() const;
    int EndOfFramePass() const { return mEndOfFramePass; }

private:
    template <typename Ready> void ResumeWhere(Ready ready);
    void Resume(const std::shared_ptr<RoutineState>& state);
    void Finish(RoutineState& state);
    void Compact();

    std::vector<std::shared_ptr<RoutineState>> mActive;
    int mEndOfFramePass = 0;
};

} // namespace engine
