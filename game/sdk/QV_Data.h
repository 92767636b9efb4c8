#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace QuorvexSDK {

// The only reader of remote-configuration values. Each key is a row of the defaults asset: the
// stored value (fetched at an earlier moment or launch) wins, else the row's default. A key with
// no row logs "Fetching Remote Config Data Key <key> not found!" and reads as 0, false or nothing.
// When the services manager is gone (the application is closing) the rows come from the asset
// directly, with one log line, so a late reader still gets stored values and defaults.
class QV_Data
{
public:
    static int GetIntData(std::string_view key);
    static bool GetBoolData(std::string_view key);
    // Nothing (null) when the key has no row.
    static std::optional<std::string> GetStringData(std::string_view key);

    // Interstitials displayed on this install ("af_inters_displayed_times").
    static int AFInterDisplayedTime();
    static void SetAFInterDisplayedTime(int count);
    // Interstitials and medium rectangles are set up ("mediation_enable_ad", default 1).
    static bool MediationEnableAd();
    static void SetMediationEnableAd(bool enable);

    // Forgets the defaults read without the manager (a fresh runtime, another content folder).
    static void ResetFallback();

    // A default as its type reads it: decimal digits for numbers (else 0), "true" for booleans.
    static int ParseIntDefault(std::string_view text);
};

} // namespace QuorvexSDK
