#pragma once

#include "platform/network/HttpGet.h"
#include "platform/remoteconfig/RemoteConfigService.h"

#include <memory>
#include <thread>
#include <vector>

namespace platform {

// Remote configuration from an HTTP server: GET url answers {"entries": {"KEY": "text", ...}}.
// Each fetch runs on a worker thread and hands its result to the main thread (MainThread).
// Without a url every fetch fails at once. A 429 answer counts as throttled.
class HttpRemoteConfigService final : public RemoteConfigService
{
public:
    explicit HttpRemoteConfigService(std::string url, HttpLimits limits = {});
    // Ends fetches still running at once and waits for their threads.
    ~HttpRemoteConfigService() override;
    HttpRemoteConfigService(const HttpRemoteConfigService&) = delete;
    HttpRemoteConfigService& operator=(const HttpRemoteConfigService&) = delete;

    void SetDefaults(const std::map<std::string, std::string>& defaults) override;
    void Fetch(std::function<void(bool faulted)> done) override;
    FetchInfo Info() const override;
    void Activate(std::function<void()> done) override;
    std::optional<std::string> GetValue(std::string_view key) const override;

    int FetchCount() const { return mFetches; }

private:
    struct State
    {
        std::map<std::string, std::string> defaults, fetched, active;
        FetchInfo info;
    };

    std::string mUrl;
    HttpLimits mLimits;
    std::shared_ptr<State> mState = std::make_shared<State>();
    std::shared_ptr<HttpCancel> mCancel = std::make_shared<HttpCancel>();
    std::vector<std::thread> mWorkers;
    int mFetches = 0;
};

} // namespace platform
