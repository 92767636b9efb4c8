/*
 * Links the remote-config answer to consent and then to mediation. Awake writes the default
 * advertising switch and subscribes, and OnRemoteConfigFetched passes StartMediation to the
 * consent step as its continuation, or calls it directly when no ConsentManager exists.
 */
#include "game/sdk/CheckQC.h"

#include "game/core/PlayGate.h"
#include "game/sdk/ConsentManager.h"
#include "game/sdk/MediationManager.h"
#include "game/sdk/QV_Utils.h"
#include "game/sdk/ServicesManager.h"

#include "engine/core/ObjectApi.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/services/Trace.h"

using engine::LogLevel;
using engine::PlayerPrefs;

namespace QuorvexSDK {

namespace {
constexpr const char* PAUSE_REASON = "consent";

void StartMediation()
{
    if (auto* mediation = MediationManager::Instance())
        mediation->Init();
}
} // namespace

void CheckQC::Awake()
{
    engine::DontDestroyOnLoad(&gameObject());
    Instance = this;
    QV_Utils::Log("AOA start", LogLevel::Info);
    // "remote_check_qc" marks the switch as seeded. A first run with _isEnableQC true stores 1 in
    // both keys; later runs skip this, so a "hien_qc" value changed since then is kept.
    if (PlayerPrefs::GetInt("remote_check_qc", 0) != 1) {
        PlayerPrefs::SetInt("hien_qc", QV_Utils::BoolToInt(_isEnableQC));
        PlayerPrefs::SetInt("remote_check_qc", 1);
    }
    mSubscription = ServicesManager::OnRemoteConfigFetched.Add([this](int state) { OnRemoteConfigFetched(state); });
    _isAndroidPlatform = true;
}

void CheckQC::OnDestroy()
{
    ServicesManager::OnRemoteConfigFetched.Remove(mSubscription);
    // Clears the reference just when it is its own, so an instance that has taken over stays
    // registered.
    if (Instance.Get() == this)
        Instance = nullptr;
}

void CheckQC::OnRemoteConfigFetched(int state)
{
    // Unsubscribing first keeps a later fetch from starting consent again.
    ServicesManager::OnRemoteConfigFetched.Remove(mSubscription);
    QV_Utils::Log(fmt::format("remote config fetched: {}", state), LogLevel::Info);
    QV_Utils::Log("===>AOA start ump", LogLevel::Info);
    engine::Trace::Emit("check_qc", {{"state", state}});
    ConsentManager* consent = ConsentManager::Instance.Get();
    if (!consent) {
        QV_Utils::Log("No consent step in this build; mediation starts", LogLevel::Warning);
        StartMediation();
        return;
    }
    consent->InitConsent(
        StartMediation, [] { PlayGate::Pause(PAUSE_REASON, true); }, [] { PlayGate::Pause(PAUSE_REASON, false); });
}

} // namespace QuorvexSDK
