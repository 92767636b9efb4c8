/*
 * Brings up analytics and remote configuration once the network is reachable, then decides how the
 * app-open ad and the first scene proceed. Control runs from OnEnable through StartServices, the
 * dependency check and InitServices to fetching, activation and ApplyRemoteValues, which saves
 * values in PlayerPrefs where QV_Data reads them. Service callbacks that touch the manager hold a
 * Ref and test it, since the manager may be gone when the answer comes. Events logged before
 * IsReady wait in a bounded buffer until InitServices replays them.
 */
#include "game/sdk/ServicesManager.h"

#include "game/sdk/MediationManager.h"
#include "game/sdk/QV_Data.h"
#include "game/sdk/QV_Utils.h"
#include "game/sdk/SDKManager.h"
#include "game/sdk/SdkServices.h"
#include "game/sdk/SdkTypes.h"

#include "platform/remoteconfig/RemoteConfigService.h"

#include "engine/content/Resources.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/services/Application.h"
#include "engine/services/Trace.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>

using engine::LogLevel;
using engine::PlayerPrefs;

namespace QuorvexSDK {

namespace {

constexpr double SESSION_TIMEOUT_SECONDS = 30.0 * 60.0;
constexpr const char* KEY_IS_NEW_USER = "IS_NEW_USER";

// Spaces at either end are dropped, tabs are not, and the rest must parse in full: " 42 " gives 42
// and "1e3" gives 1000, while "12px" and a blank text give nothing. from_chars also accepts "inf"
// and "nan", so the caller has to test for finite values.
std::optional<double> ParseNumber(const std::string& text)
{
    double value = 0.0;
    const char* begin = text.data();
    const char* end = text.data() + text.size();
    while (begin < end && *begin == ' ')
        ++begin;
    while (end > begin && end[-1] == ' ')
        --end;
    const auto [stop, ec] = std::from_chars(begin, end, value);
    if (begin == end || ec != std::errc() || stop != end)
        return std::nullopt;
    return value;
}

// Accepts more than QV_Utils::StringToBool does for defaults: a remote "1" is true here, whereas a
// default of "1" reads as false. Other text gives nothing, which lets ApplyRow keep the saved
// value.
std::optional<bool> ParseBool(const std::string& text)
{
    std::string lower;
    for (char c : text)
        lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (lower == "true" || lower == "1")
        return true;
    if (lower == "false" || lower == "0")
        return false;
    return std::nullopt;
}

} // namespace

void ServicesManager::ResetStatics()
{
    IsReady = false;
    onServicesInitSuccess.Clear();
    OnRemoteConfigFetched.Clear();
    initAppOpenAd = nullptr;
    loadSceneImmediately = nullptr;
    Reset();
}

void ServicesManager::Awake()
{
    engine::DontDestroyOnLoad(&gameObject());
}

void ServicesManager::OnEnable()
{
    // Re-enabling the component must not start a second chain of coroutines and fetches.
    if (mStarted)
        return;
    mStarted = true;
    IsReady = false;
    if (!Defaults())
        QV_Utils::Log("Remote Config not set", LogLevel::Warning);
    else
        QV_Utils::Log("Remote Config setup success", LogLevel::Info);
    StartCoroutine(StartServices());
}

engine::Routine ServicesManager::StartServices()
{
    while (engine::Application::internetReachability == engine::NetworkReachability::NotReachable)
        co_await engine::NextFrame{};
    auto analytics = SdkServices::Current().analytics;
    if (!analytics) {
        QV_Utils::Log("No analytics service; remote values stay as stored", LogLevel::Warning);
        co_return;
    }
    analytics->CheckDependencies([self = engine::Ref<ServicesManager>(this)](int status) {
        if (self)
            self->OnDependencies(status);
    });
}

void ServicesManager::OnDependencies(int status)
{
    // Any status but 0 ends the start-up here: IsReady stays false, no fetch begins and LogEvent
    // goes on buffering.
    if (status != 0) {
        QV_Utils::Log(fmt::format("Could not resolve all analytics dependencies: status {}", status),
                      LogLevel::Warning);
        return;
    }
    InitServices();
}

void ServicesManager::InitServices()
{
    // Has to come before the replay below, or LogEvent would put each event back into the buffer.
    IsReady = true;
    std::vector<std::string> buffered = std::move(_listTempEventServices);
    // A moved-from vector has an unspecified content, so it is emptied explicitly.
    _listTempEventServices.clear();
    if (mDroppedEvents > 0)
        QV_Utils::Log(fmt::format("{} events logged before analytics was ready were dropped (buffer of {})",
                                  mDroppedEvents, MAX_BUFFERED_EVENTS),
                      LogLevel::Warning);
    for (const auto& name : buffered)
        SDKManager::AddTrackingEvent(name);
    auto& services = SdkServices::Current();
    if (services.remoteConfig)
        services.remoteConfig->SetDefaults({{"draw_theme", "1"}});
    services.analytics->SetSessionTimeout(SESSION_TIMEOUT_SECONDS);
    FetchDataAsync();
    StartCoroutine(LogSession());
    onServicesInitSuccess.Raise();
}

void ServicesManager::FetchDataAsync()
{
    auto remote = SdkServices::Current().remoteConfig;
    QV_Utils::Log("Fetching data...", LogLevel::Info);
    if (!remote) {
        QV_Utils::Log("No remote-config service; remote values stay as stored", LogLevel::Warning);
        // Treated as a faulted fetch: state 1 goes out first, then FetchComplete finds no service
        // and calls ApplyRemoteValues, which works from stored values and defaults.
        FetchComplete(true);
        return;
    }
    remote->Fetch([self = engine::Ref<ServicesManager>(this)](bool faulted) {
        if (self)
            self->FetchComplete(faulted);
    });
}

void ServicesManager::FetchComplete(bool faulted)
{
    // A fault is announced at once but does not end the work, so subscribers can receive 1 now and
    // 2 later from ApplyRemoteValues.
    if (faulted) {
        OnRemoteConfigFetched.Raise(1);
        CheckAOARemoteConfig(1);
    }
    auto remote = SdkServices::Current().remoteConfig;
    if (!remote) {
        ApplyRemoteValues();
        return;
    }
    const platform::FetchInfo info = remote->Info();
    switch (info.lastStatus) {
    case platform::FetchStatus::Pending:
        QV_Utils::Log("Latest Fetch call still pending.", LogLevel::Info);
        break;
    case platform::FetchStatus::Failure:
        if (info.reason == platform::FetchFailureReason::Throttled)
            QV_Utils::Log(fmt::format("Fetch throttled until {}", info.throttledUntil), LogLevel::Info);
        else
            QV_Utils::Log("Fetch failed for unknown reason", LogLevel::Info);
        break;
    case platform::FetchStatus::Success:
        remote->Activate([lastFetch = info.lastFetchTime] {
            QV_Utils::Log(fmt::format("Remote data loaded and ready (last fetch time {}).", lastFetch), LogLevel::Info);
        });
        break;
    }
    GetRemoteConfig();
}

void ServicesManager::GetRemoteConfig()
{
    QV_Utils::Log("==========> Get Remote Config", LogLevel::Info);
    auto remote = SdkServices::Current().remoteConfig;
    // The fault flag is ignored here: activation runs either way, and ApplyRemoteValues takes what
    // the service then returns. The service is looked up again because the current one may have
    // changed while the fetch ran.
    remote->Fetch([self = engine::Ref<ServicesManager>(this)](bool) {
        auto service = SdkServices::Current().remoteConfig;
        if (!self || !service)
            return;
        service->Activate([self] {
            if (self)
                self->ApplyRemoteValues();
        });
    });
}

// Saves one remote text under the row's key, converted as its Type says, and returns whether it
// was accepted. A rejected value leaves the preference untouched, so the earlier value or the
// default stays in force. The success lines read back through QV_Data and so show what later
// readers get.
bool ServicesManager::ApplyRow(const RemoteConfigData& row, const std::string& value)
{
    const std::string& name = row.VariableName;
    switch (row.Type) {
    case DATA_TYPE::NUMBER: {
        const std::optional<double> number = ParseNumber(value);
        // The limits lie one beyond the range of int because the fraction is cut off afterwards:
        // 2147483647.9 is stored as 2147483647, while 2147483648 is refused. The test must precede
        // the cast, since converting an out-of-range double to int is undefined.
        if (!number || !std::isfinite(*number) ||
            *number <= static_cast<double>(std::numeric_limits<int>::min()) - 1.0 ||
            *number >= static_cast<double>(std::numeric_limits<int>::max()) + 1.0) {
            QV_Utils::Log(fmt::format("Remote Config value of {} is not a usable number ('{}'); keeping {}", name,
                                      QV_Utils::ForLog(value), QV_Data::GetIntData(name)),
                          LogLevel::Warning);
            return false;
        }
        PlayerPrefs::SetInt(name, static_cast<int>(std::trunc(*number)));
        QV_Utils::Log(fmt::format("Remote Config fetch success! variable: {}, value: {}, type Number", name,
                                  QV_Data::GetIntData(name)));
        return true;
    }
    case DATA_TYPE::BOOLEAN: {
        const std::optional<bool> flag = ParseBool(value);
        if (!flag) {
            QV_Utils::Log(fmt::format("Remote Config value of {} is not a boolean ('{}'); keeping {}", name,
                                      QV_Utils::ForLog(value), QV_Utils::BoolText(QV_Data::GetBoolData(name))),
                          LogLevel::Warning);
            return false;
        }
        PlayerPrefs::SetInt(name, QV_Utils::BoolToInt(*flag));
        QV_Utils::Log(fmt::format("Remote Config fetch success! variable: {}, value: {}, type Boolean", name,
                                  QV_Utils::BoolText(QV_Data::GetBoolData(name))));
        return true;
    }
    case DATA_TYPE::STRING:
        // An overlong text is refused whole, not shortened.
        if (value.size() > MAX_TEXT_BYTES) {
            QV_Utils::Log(
                fmt::format("Remote Config value of {} is {} bytes, over the {} allowed; keeping the stored one", name,
                            value.size(), MAX_TEXT_BYTES),
                LogLevel::Warning);
            return false;
        }
        PlayerPrefs::SetString(name, value);
        QV_Utils::Log("Remote Config fetch success! variable: " + name +
                      ", value: " + QV_Utils::ForLog(QV_Data::GetStringData(name).value_or("")) + ", type String");
        return true;
    }
    return false;
}

void ServicesManager::ApplyRemoteValues()
{
    if (!Defaults()) {
        QV_Utils::Log("Remote Config not set", LogLevel::Warning);
        return;
    }
    auto remote = SdkServices::Current().remoteConfig;
    int applied = 0;
    int stored = 0;
    for (const auto& row : Defaults()->Data()) {
        const std::optional<std::string> value = remote ? remote->GetValue(row.VariableName) : std::nullopt;
        if (value && ApplyRow(row, *value))
            ++applied;
        else if (PlayerPrefs::HasKey(row.VariableName))
            ++stored;
    }
    const bool fetched = remote && remote->Info().lastStatus == platform::FetchStatus::Success;
    // The source is "server" only if the last fetch succeeded and at least one row was accepted.
    // After a success with no row accepted and 4 saved earlier it is "stored"; with none saved
    // either it is "default".
    engine::Trace::Emit("remote_config", {{"status", fetched ? "fetched" : "failed"},
                                          {"source", fetched && applied > 0 ? "server"
                                                     : stored > 0           ? "stored"
                                                                            : "default"},
                                          {"applied", applied}});
    OnRemoteConfigFetched.Raise(2);
    CheckAOARemoteConfig(2);
}

void ServicesManager::CheckAOARemoteConfig(int state)
{
    QV_Utils::Log(fmt::format("check AOA:{}", state), LogLevel::Info);
    auto initAppOpen = [](bool load) {
        if (initAppOpenAd)
            initAppOpenAd(load);
        else
            QV_Utils::Log("No app-open advertisement in this build", LogLevel::Info);
    };
    auto release = [] {
        if (loadSceneImmediately)
            loadSceneImmediately();
    };
    // State 1 reports a faulted fetch: the app-open side starts without loading and the scene is
    // let go. isCheckAOA is not set here, so a later call can still make the full decision below.
    if (state == 1) {
        initAppOpen(false);
        release();
    }
    if (state == 2)
        isGetRemoteConfig = true;
    QV_Utils::Log(
        fmt::format("{}   {}", QV_Utils::BoolText(MediationManager::IsInit), QV_Utils::BoolText(isGetRemoteConfig)));
    // The decision needs both mediation and the remote values, in whichever order they arrive, and
    // isCheckAOA keeps it from being made twice.
    if (!MediationManager::IsInit || !isGetRemoteConfig || isCheckAOA)
        return;
    isCheckAOA = true;
    // On a first launch the missing preference reads as 1 and is cleared at once. With
    // "show_open_ads_first_open" off, the resume flag alone decides about loading; with it on, the
    // launch takes the same test as later ones.
    if (PlayerPrefs::GetInt(KEY_IS_NEW_USER, 1) == 1) {
        PlayerPrefs::SetInt(KEY_IS_NEW_USER, 0);
        if (!QV_Data::GetBoolData("show_open_ads_first_open")) {
            initAppOpen(QV_Data::GetBoolData("show_open_ads_resume"));
            release();
            return;
        }
    }
    if (QV_Data::GetBoolData("show_open_ads")) {
        // release() is not called on this path, so the scene is not let go from here.
        initAppOpen(true);
        return;
    }
    initAppOpen(QV_Data::GetBoolData("show_open_ads_resume"));
    release();
}

void ServicesManager::LogEvent(const std::string& name)
{
    if (IsReady) {
        if (auto analytics = SdkServices::Current().analytics)
            analytics->LogEvent(name, {});
        engine::Debug::Log(name);
        return;
    }
    if (_listTempEventServices.size() >= MAX_BUFFERED_EVENTS) {
        // Logs the first drop only; InitServices reports the total.
        if (mDroppedEvents++ == 0)
            QV_Utils::Log(fmt::format("Analytics is not ready and {} events wait; dropping '{}' and later ones",
                                      MAX_BUFFERED_EVENTS, name),
                          LogLevel::Warning);
        return;
    }
    _listTempEventServices.push_back(name);
}

const QV_RemoteConfig* ServicesManager::Defaults() const
{
    // Tried once, whether it succeeds or not: after a failed load this keeps returning null and
    // lookups find no row.
    if (!mDefaultsTried) {
        mDefaultsTried = true;
        RegisterSdkTypes();
        std::string error;
        _remoteConfigData = engine::Resources::TryLoad<QV_RemoteConfig>(QV_RemoteConfig::PATH, error);
    }
    return _remoteConfigData.get();
}

const RemoteConfigData* ServicesManager::GetRemoteConfigData(std::string_view key) const
{
    const QV_RemoteConfig* defaults = Defaults();
    return defaults ? defaults->Find(key) : nullptr;
}

engine::Routine ServicesManager::LogSession()
{
    const struct
    {
        float minutes;
        const char* name;
    } milestones[] = {{2, "2m"}, {5, "5m"}, {10, "10m"}, {15, "15m"}, {20, "20m"}, {30, "30m"}};
    float waited = 0.0f;
    for (const auto& m : milestones) {
        // Milestones count from the start of the routine, so each wait is a difference: 120
        // seconds to "2m", then 300 - 120 = 180 to "5m", then 300 to "10m". The list has to stay
        // in ascending order, or a wait would turn negative.
        co_await engine::WaitForSeconds{m.minutes * 60.0f - waited}; // game time: stops while paused
        waited = m.minutes * 60.0f;
        SDKManager::AddTrackingEvent(std::string("session_") + m.name);
    }
}

} // namespace QuorvexSDK
