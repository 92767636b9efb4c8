#pragma once

#include "game/sdk/QV_Notification.h"
#include "game/sdk/QV_RemoteConfig.h"
#include "game/sdk/QV_Singleton.h"

#include "platform/analytics/AnalyticsService.h"

#include "engine/core/Routine.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace QuorvexSDK {

// Remote configuration and analytics. From its first enable: waits until the device is online,
// checks the analytics service, replays the events logged before it was ready, fetches the remote
// values (twice, as the service's fetch-then-activate cycle needs) and stores each under its own key,
// starts the play-time milestones, and takes the start-up app-open decision once both the values
// and the mediation are ready. Survives scene loads.
//
// Remote values are text and are checked before they are stored: a key the server does not send
// keeps its stored value (or the default); a number that is not one, not finite or outside the int
// range, a boolean that is neither true nor false, and a text over MAX_TEXT_BYTES keep the previous
// value, with a warning. Traced: "remote_config" {status, source}.
class ServicesManager final : public QV_Singleton<ServicesManager>
{
public:
    static constexpr size_t MAX_BUFFERED_EVENTS = 1000;
    static constexpr size_t MAX_TEXT_BYTES = 64 * 1024;

    static inline bool IsReady = false;
    static inline QV_Notification<> onServicesInitSuccess;
    // 1: the first fetch faulted; 2: fetched values have been applied.
    static inline QV_Notification<int> OnRemoteConfigFetched;

    // The start-up screens fill these: set up the app-open advertisement (load one or not), and
    // release the loading screen. Empty: logged and skipped.
    static inline std::function<void(bool isLoadAOA)> initAppOpenAd;
    static inline std::function<void()> loadSceneImmediately;

    void LogEvent(const std::string& name);
    const RemoteConfigData* GetRemoteConfigData(std::string_view key) const;
    void CheckAOARemoteConfig(int state);
    // Clears the class-wide state (tests, a fresh runtime).
    static void ResetStatics();

    bool isCheckAOA = false;
    bool isGetRemoteConfig = false;
    size_t BufferedEvents() const { return _listTempEventServices.size(); }

protected:
    void Awake() override;
    void OnEnable() override;

private:
    engine::Routine StartServices();
    void OnDependencies(int status);
    void InitServices();
    void FetchDataAsync();
    void FetchComplete(bool faulted);
    void GetRemoteConfig();
    void ApplyRemoteValues();
    bool ApplyRow(const RemoteConfigData& row, const std::string& value);
    engine::Routine LogSession();

    // The defaults asset, loaded on first need (a reader may come before the first enable).
    const QV_RemoteConfig* Defaults() const;

    mutable std::shared_ptr<const QV_RemoteConfig> _remoteConfigData;
    mutable bool mDefaultsTried = false;
    std::vector<std::string> _listTempEventServices;
    size_t mDroppedEvents = 0;
    bool mStarted = false;
};

} // namespace QuorvexSDK
