/*
 * Fetches text settings over HTTP and serves them by key in stages: an answer lands in `fetched`,
 * Activate copies that to `active`, and GetValue reads `active` before `defaults`. A worker thread
 * gets its own copies of the url and limits and never touches State; the result is applied by a
 * task posted to the main thread. A fetched value can therefore be read only after that task has
 * run and Activate has been called.
 */
#include "platform/remoteconfig/HttpRemoteConfigService.h"

#include "platform/remoteconfig/RemoteEntries.h"
#include "platform/sim/SimScheduler.h"

#include "engine/services/Log.h"
#include "engine/services/MainThread.h"

namespace platform {

HttpRemoteConfigService::HttpRemoteConfigService(std::string url, HttpLimits limits)
    : mUrl(std::move(url)), mLimits(limits)
{}

HttpRemoteConfigService::~HttpRemoteConfigService()
{
    // Cancelling before the joins lets a request still running end early instead of being waited
    // out. The joins cannot be dropped, since destroying a joinable std::thread terminates the
    // program.
    mCancel->Cancel();
    for (auto& worker : mWorkers)
        if (worker.joinable())
            worker.join();
}

void HttpRemoteConfigService::SetDefaults(const std::map<std::string, std::string>& defaults)
{
    mState->defaults = defaults;
}

void HttpRemoteConfigService::Fetch(std::function<void(bool faulted)> done)
{
    ++mFetches;
    mState->info.lastStatus = FetchStatus::Pending;
    // The posted task holds State weakly, so one still queued when the service is destroyed
    // neither writes to it nor calls `done`.
    auto finish = [weak = std::weak_ptr<State>(mState), done = std::move(done)](HttpResponse response) {
        engine::MainThread::Post([weak, done, response = std::move(response)] {
            auto state = weak.lock();
            if (!state)
                return;
            std::string error = response.error;
            std::optional<RemoteEntries> entries;
            // A failed request and an unusable body both leave `entries` empty and take the
            // failure branch below, which does not touch `fetched`.
            if (response.ok)
                entries = ParseRemoteEntries(response.body, error);
            if (!entries) {
                state->info.lastStatus = FetchStatus::Failure;
                state->info.reason = response.status == 429 ? FetchFailureReason::Throttled : FetchFailureReason::Error;
                // A 429 at 100 s on the run's clock gives 160; another failure resets this to 0.
                state->info.throttledUntil = response.status == 429 ? SimScheduler::Now() + 60.0 : 0.0;
                state->info.error = error;
                engine::Debug::LogWarningf("Remote config: fetch failed: {}", error);
            } else {
                for (const auto& key : entries->skipped)
                    engine::Debug::LogWarningf("Remote config: the value of '{}' is not text; left out", key);
                state->fetched = std::move(entries->values);
                state->info.lastStatus = FetchStatus::Success;
                state->info.reason = FetchFailureReason::None;
                state->info.lastFetchTime = SimScheduler::Now();
                state->info.error.clear();
            }
            if (done)
                done(!entries);
        });
    };
    if (mUrl.empty()) {
        HttpResponse none;
        none.error = "no remote-config address";
        // Goes through `finish` too, so `done` is not called from inside Fetch.
        finish(std::move(none));
        return;
    }
    mWorkers.emplace_back(
        [url = mUrl, limits = mLimits, cancel = mCancel, finish] { finish(HttpGet(url, limits, cancel.get())); });
}

FetchInfo HttpRemoteConfigService::Info() const
{
    return mState->info;
}

void HttpRemoteConfigService::Activate(std::function<void()> done)
{
    mState->active = mState->fetched;
    engine::MainThread::Post([weak = std::weak_ptr<State>(mState), done = std::move(done)] {
        if (weak.lock() && done)
            done();
    });
}

std::optional<std::string> HttpRemoteConfigService::GetValue(std::string_view key) const
{
    const std::string k(key);
    if (auto it = mState->active.find(k); it != mState->active.end())
        return it->second;
    if (auto it = mState->defaults.find(k); it != mState->defaults.end())
        return it->second;
    return std::nullopt;
}

} // namespace platform
