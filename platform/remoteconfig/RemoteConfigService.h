#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

enum class FetchStatus { Success, Failure, Pending };
enum class FetchFailureReason { None, Throttled, Error };

struct FetchInfo
{
    FetchStatus lastStatus = FetchStatus::Pending;
    FetchFailureReason reason = FetchFailureReason::None;
    double throttledUntil = 0.0; // seconds on the run's clock
    double lastFetchTime = 0.0;  // seconds on the run's clock of the last success
    std::string error;           // why the last fetch failed
};

// The remote-configuration service: fetch the server's values, activate them, read them by key.
// Completions always run on the main thread. Main thread only.
class RemoteConfigService
{
public:
    virtual ~RemoteConfigService() = default;

    virtual void SetDefaults(const std::map<std::string, std::string>& defaults) = 0;
    // `done(faulted)`: faulted when no answer could be used.
    virtual void Fetch(std::function<void(bool faulted)> done) = 0;
    virtual FetchInfo Info() const = 0;
    // Makes the last fetched values the active ones.
    virtual void Activate(std::function<void()> done) = 0;
    // The active value, else the default; nothing when the server did not send the key.
    virtual std::optional<std::string> GetValue(std::string_view key) const = 0;
};

} // namespace platform
