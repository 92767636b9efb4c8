/*
 * Answers reads of remote-configuration values from saved preferences, with the defaults asset
 * supplying both the known keys and the fallback values. The typed getters go through FindRow,
 * which asks ServicesManager and turns to a separately cached asset once that manager is gone.
 * Fetched values are saved by ServicesManager::ApplyRow under the same key names, so both sides
 * must agree on how each type is stored.
 */
#include "game/sdk/QV_Data.h"

#include "game/sdk/QV_Config.h"
#include "game/sdk/QV_RemoteConfig.h"
#include "game/sdk/QV_Utils.h"
#include "game/sdk/SdkTypes.h"
#include "game/sdk/ServicesManager.h"

#include "engine/content/Resources.h"
#include "engine/prefs/PlayerPrefs.h"

#include <charconv>

using engine::PlayerPrefs;

namespace QuorvexSDK {

namespace {

constexpr const char* KEY_AF_INTERS_DISPLAYED_TIMES = "af_inters_displayed_times";

// The defaults as read without the manager; loaded once, on the first read that needs them.
std::shared_ptr<const QV_RemoteConfig> sFallbackAsset;
bool sFallbackWarned = false;

const RemoteConfigData* FindWithoutManager(std::string_view key)
{
    auto& asset = sFallbackAsset;
    if (!sFallbackWarned) {
        sFallbackWarned = true;
        QV_Utils::Log("ServicesManager is gone; remote values are read from the store and the defaults",
                      engine::LogLevel::Warning);
    }
    // A failed load leaves the pointer null, so the next read tries again. The types have to be
    // registered before the asset can be read.
    if (!asset) {
        RegisterSdkTypes();
        std::string error;
        asset = engine::Resources::TryLoad<QV_RemoteConfig>(QV_RemoteConfig::PATH, error);
    }
    return asset ? asset->Find(key) : nullptr;
}

const RemoteConfigData* FindRow(std::string_view key)
{
    const RemoteConfigData* row = nullptr;
    if (ServicesManager* manager = ServicesManager::Instance())
        row = manager->GetRemoteConfigData(key);
    else
        row = FindWithoutManager(key);
    if (!row)
        QV_Utils::Log(fmt::format("Fetching Remote Config Data Key {} not found!", key), engine::LogLevel::Warning);
    return row;
}

} // namespace

void QV_Data::ResetFallback()
{
    sFallbackAsset = nullptr;
    sFallbackWarned = false;
}

int QV_Data::ParseIntDefault(std::string_view text)
{
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be a number that fits an int: "30" gives 30 and "-5" gives -5, while
    // "30s", "+5", an empty text and "3000000000" give 0.
    return ec == std::errc() && end == text.data() + text.size() ? value : 0;
}

int QV_Data::GetIntData(std::string_view key)
{
    const RemoteConfigData* row = FindRow(key);
    return row ? PlayerPrefs::GetInt(row->VariableName, ParseIntDefault(row->DefaultValue)) : 0;
}

bool QV_Data::GetBoolData(std::string_view key)
{
    const RemoteConfigData* row = FindRow(key);
    // Only a stored 1 counts as true, matching the 1 or 0 that ApplyRow writes.
    return row && PlayerPrefs::GetInt(row->VariableName, QV_Utils::StringToBool(row->DefaultValue) ? 1 : 0) == 1;
}

std::optional<std::string> QV_Data::GetStringData(std::string_view key)
{
    const RemoteConfigData* row = FindRow(key);
    if (!row)
        return std::nullopt;
    // An empty default comes back as an empty string, which callers can tell from nullopt.
    return PlayerPrefs::GetString(row->VariableName, row->DefaultValue);
}

int QV_Data::AFInterDisplayedTime()
{
    return PlayerPrefs::GetInt(KEY_AF_INTERS_DISPLAYED_TIMES, 0);
}

void QV_Data::SetAFInterDisplayedTime(int count)
{
    PlayerPrefs::SetInt(KEY_AF_INTERS_DISPLAYED_TIMES, count);
}

bool QV_Data::MediationEnableAd()
{
    return PlayerPrefs::GetInt(QV_Config::MEDIATION_ENABLE_AD, 1) == 1;
}

void QV_Data::SetMediationEnableAd(bool enable)
{
    PlayerPrefs::SetInt(QV_Config::MEDIATION_ENABLE_AD, enable ? 1 : 0);
}

} // namespace QuorvexSDK
