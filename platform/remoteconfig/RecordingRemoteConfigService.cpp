/*
 * Answers fetches from fields set in memory, with the same stages as the real service:
 * `serverValues` to `fetched` to `active`, with `defaults` as the fallback on reading. State
 * changes inside the call; just the completions wait for the main-thread queue.
 */
#include "platform/remoteconfig/RecordingRemoteConfigService.h"

#include "engine/services/MainThread.h"

namespace platform {

void RecordingRemoteConfigService::Fetch(std::function<void(bool faulted)> done)
{
    ++fetches;
    // Taken once, so changing `faulted` before the queue runs does not alter this fetch's
    // completion.
    const bool fault = faulted;
    if (!fault)
        fetched = serverValues;
    info.lastStatus = fault ? FetchStatus::Failure : FetchStatus::Success;
    info.reason = fault ? FetchFailureReason::Error : FetchFailureReason::None;
    engine::MainThread::Post([done = std::move(done), fault] {
        if (done)
            done(fault);
    });
}

void RecordingRemoteConfigService::Activate(std::function<void()> done)
{
    active = fetched;
    engine::MainThread::Post([done = std::move(done)] {
        if (done)
            done();
    });
}

std::optional<std::string> RecordingRemoteConfigService::GetValue(std::string_view key) const
{
    const std::string k(key);
    if (auto it = active.find(k); it != active.end())
        return it->second;
    if (auto it = defaults.find(k); it != defaults.end())
        return it->second;
    return std::nullopt;
}

} // namespace platform
