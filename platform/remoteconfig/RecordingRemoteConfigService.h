#pragma once

#include "platform/remoteconfig/RemoteConfigService.h"

namespace platform {

// A remote configuration whose server answer the test sets (`serverValues`, or `faulted`);
// completions go through the main-thread queue like the real one's.
class RecordingRemoteConfigService final : public RemoteConfigService
{
public:
    void SetDefaults(const std::map<std::string, std::string>& d) override { defaults = d; }
    void Fetch(std::function<void(bool faulted)> done) override;
    FetchInfo Info() const override { return info; }
    void Activate(std::function<void()> done) override;
    std::optional<std::string> GetValue(std::string_view key) const override;

    std::map<std::string, std::string> serverValues;
    bool faulted = false;
    std::map<std::string, std::string> defaults, active, fetched;
    FetchInfo info;
    int fetches = 0;
};

} // namespace platform
