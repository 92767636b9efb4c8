/*
 * Turns the network state into a hold on play and, if asked, samples the frame rate. LateUpdate
 * compares reachability with mDialogShown and acts only on a change: it shows or hides the dialog
 * and calls Hold, which takes or gives back the PlayGate reason. Start binds the Wi-Fi button and
 * starts the sampler; OnDestroy gives back a hold still in force.
 */
#include "game/tumbla/screens/SystemCheck.h"

#include "game/core/PlayGate.h"
#include "game/core/SoundManager.h"
#include "game/sdk/MediationManager.h"
#include "game/sdk/NativeUtils.h"

#include "engine/core/Time.h"
#include "engine/services/Log.h"
#include "engine/services/Trace.h"

#include <cmath>

void SystemCheck::Awake()
{
    instance = this;
}

void SystemCheck::OnDestroy()
{
    // The dialog goes with the scene: the reason it held goes too.
    if (mDialogShown)
        Hold(false);
    if (wifiButton)
        wifiButton->onClick.RemoveListener(mWifiListener);
    // Another SystemCheck may have put itself here since; its entry must stay.
    if (instance.Get() == this)
        instance = nullptr;
}

void SystemCheck::Start()
{
    if (wifiButton)
        mWifiListener = wifiButton->onClick.AddListener([self = engine::Ref<SystemCheck>(this)] {
            if (!self)
                return;
            if (SoundManager* sound = SoundManager::Instance.Get())
                sound->Play("UI");
            self->GoToWifiSetting();
        });
    // Nothing else starts the sampler: the label starts it.
    if (_showFPS)
        StartCoroutine(SampleFps());
}

void SystemCheck::GoToWifiSetting()
{
    QuorvexSDK::NativeUtils::GoToWifiSetting();
}

// Also records the platform in platformDevice, which keeps its initial LinuxPlayer until this is
// called.
bool SystemCheck::IsMobileDevice()
{
    platformDevice = engine::Application::platform;
    return engine::Application::isMobilePlatform();
}

void SystemCheck::Hold(bool offline)
{
    if (isLoading)
        PlayGate::Pause(REASON, offline);
    else
        PlayGate::Block(REASON, offline);
    // Exists is asked first, so that this check does not create a manager.
    if (isLoading || !QuorvexSDK::MediationManager::Exists())
        return;
    if (auto* mediation = QuorvexSDK::MediationManager::Instance()) {
        if (offline)
            mediation->HideMrec();
        else
            mediation->ResumeMrec();
    }
}

void SystemCheck::LateUpdate()
{
    const bool online = engine::Application::internetReachability != engine::NetworkReachability::NotReachable;
    _isConnectInternet = online;
    _isShowInternetDailog = !online;
    // Nothing has changed: online with no dialog, or offline with the dialog up. A scene that
    // starts online does nothing here, while one that starts offline takes the hold in its first
    // LateUpdate.
    if (online == !mDialogShown)
        return;
    mDialogShown = !online;
    if (_internetDailog)
        _internetDailog->SetActive(!online);
    Hold(!online);
    engine::Debug::Logf("SystemCheck: {}; play held by: {}", online ? "back online" : "no internet",
                        PlayGate::Reasons().empty() ? std::string("nothing") : PlayGate::Reasons());
    engine::Trace::Emit("network", {{"online", online}});
}

engine::Routine SystemCheck::SampleFps()
{
    while (true) {
        const int frames = engine::Time::frameCount;
        const double since = engine::Time::realtimeSinceStartupAsDouble();
        co_await engine::WaitForSeconds{_frequency};
        // The elapsed time is measured because the wait can overrun _frequency: 45 frames over
        // 0.75 s give "FPS: 60".
        const double seconds = engine::Time::realtimeSinceStartupAsDouble() - since;
        if (seconds > 0.0) {
            _fps = fmt::format("FPS: {}",
                               static_cast<long long>(std::nearbyint((engine::Time::frameCount - frames) / seconds)));
            if (fpsLabel)
                fpsLabel->text = _fps;
        }
    }
}
