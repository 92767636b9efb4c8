#pragma once

#include <functional>
#include <mutex>
#include <vector>

namespace engine {

// Work handed to the main thread from any thread (service completions). The frame loop
// drains it once per frame, right after input is sampled.
class MainThread
{
public:
    static void Post(std::function<void()> work);
    // Runs everything posted so far; work posted while draining waits for the next frame.
    static void Drain();
    static size_t Pending();
};

} // namespace engine
