#pragma once

// The copy every frame at least makes: one 720 × 1280 picture's worth of memory, timed so that
// a benchmark can give its own time as a ratio to it, meaning the same on a faster or slower
// machine.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace bench_render {

using Clock = std::chrono::steady_clock;
constexpr size_t kFramePixels = 720u * 1280u;

struct FrameCopy
{
    std::vector<uint32_t> from = std::vector<uint32_t>(kFramePixels, 0x11223344u);
    std::vector<uint32_t> to = std::vector<uint32_t>(kFramePixels);
    double seconds = 0.0;

    void Run()
    {
        const auto t0 = Clock::now();
        std::memcpy(to.data(), from.data(), kFramePixels * sizeof(uint32_t));
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
        seconds += std::chrono::duration<double>(Clock::now() - t0).count();
    }
};

// `name`_us per iteration, the copy's memcpy_us, and their ratio `name`_per_memcpy.
inline void Report(benchmark::State& state, const char* name, double seconds, const FrameCopy& copy)
{
    using benchmark::Counter;
    state.counters[std::string(name) + "_us"] = Counter(seconds * 1e6, Counter::kAvgIterations);
    state.counters["memcpy_us"] = Counter(copy.seconds * 1e6, Counter::kAvgIterations);
    state.counters[std::string(name) + "_per_memcpy"] = copy.seconds > 0.0 ? seconds / copy.seconds : 0.0;
}

} // namespace bench_render
