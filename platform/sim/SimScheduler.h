#pragma once

#include "engine/core/RuntimeSystem.h"

#include <functional>
#include <vector>

namespace platform {

// The clock of the simulated services: work runs on the main thread once its delay has passed on
// the run's clock (the live clock in the window, the manual one in headless runs, so a headless
// run repeats exactly). It joins the current runtime on first use and dies with it.
class SimScheduler final : public engine::RuntimeSystem
{
public:
    // Runs `work` at the start of the first frame at least `seconds` after now; equal due times
    // run in the order they were given.
    static void After(double seconds, std::function<void()> work);
    // Seconds on the run's clock.
    static double Now();

    void OnFrameStart() override;
    size_t Pending() const { return mTimers.size(); }

private:
    struct Timer
    {
        double due;
        long long seq;
        std::function<void()> work;
    };
    std::vector<Timer> mTimers;
    long long mSeq = 0;
};

} // namespace platform
