/*
 * Queues functions posted from any thread under one mutex and runs them in posting order on the
 * thread that calls Drain.
 */
#include "engine/services/MainThread.h"

#include "engine/services/Log.h"

#include <exception>

namespace engine {

namespace {
std::mutex& Mutex()
{
    static std::mutex m;
    return m;
}
std::vector<std::function<void()>>& Queue()
{
    static std::vector<std::function<void()>> q;
    return q;
}
} // namespace

void MainThread::Post(std::function<void()> work)
{
    std::lock_guard lock(Mutex());
    Queue().push_back(std::move(work));
}

void MainThread::Drain()
{
    std::vector<std::function<void()>> batch;
    {
        std::lock_guard lock(Mutex());
        // The swap empties the queue under the lock and the work runs without it; otherwise a task
        // that calls Post would lock the same mutex again and could deadlock.
        batch.swap(Queue());
    }
    for (auto& work : batch) {
        try {
            work();
        } catch (const std::exception& e) {
            Debug::LogErrorf("main-thread task failed: {}", e.what());
        }
    }
}

size_t MainThread::Pending()
{
    std::lock_guard lock(Mutex());
    return Queue().size();
}

} // namespace engine
