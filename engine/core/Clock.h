#pragma once

#include <chrono>

namespace engine {

// Seconds since start-up. The window uses the real clock; tests and headless runs a manual
// one that only moves when told, so every run of a script sees the same times.
class Clock
{
public:
    virtual ~Clock() = default;
    virtual double Now() const = 0;
};

class RealClock final : public Clock
{
public:
    RealClock() : mStart(std::chrono::steady_clock::now()) {}
    double Now() const override
    {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - mStart).count();
    }

private:
    std::chrono::steady_clock::time_point mStart;
};

class ManualClock final : public Clock
{
public:
    double Now() const override { return mNow; }
    void Advance(double seconds) { mNow += seconds; }

private:
    double mNow = 0.0;
};

} // namespace engine
