/*
 * Keeps delayed work in a list on the current runtime and runs what is due at each frame start.
 * Without a runtime the time reads 0 and After drops the work.
 */
#include "platform/sim/SimScheduler.h"

#include "engine/core/Runtime.h"

#include <algorithm>

namespace platform {

double SimScheduler::Now()
{
    return engine::Runtime::HasCurrent() ? engine::Runtime::Current().clock().Now() : 0.0;
}

void SimScheduler::After(double seconds, std::function<void()> work)
{
    if (!engine::Runtime::HasCurrent())
        return;
    auto& self = engine::Runtime::Current().GetOrAddSystem<SimScheduler>();
    self.mTimers.push_back({Now() + std::max(0.0, seconds), self.mSeq++, std::move(work)});
}

void SimScheduler::OnFrameStart()
{
    // The small margin keeps a rounding error in the clock from delaying a timer by a whole frame.
    const double now = Now() + 1e-9;
    std::vector<Timer> due;
    // Due timers leave `mTimers` before running, because their work may call After and grow that
    // vector.
    auto split = std::stable_partition(mTimers.begin(), mTimers.end(), [now](const Timer& t) { return t.due > now; });
    std::move(split, mTimers.end(), std::back_inserter(due));
    mTimers.erase(split, mTimers.end());
    std::sort(due.begin(), due.end(),
              [](const Timer& a, const Timer& b) { return a.due != b.due ? a.due < b.due : a.seq < b.seq; });
    // Work scheduled while these run waits for the next frame, so a zero delay never loops.
    for (auto& timer : due)
        timer.work();
}

} // namespace platform
