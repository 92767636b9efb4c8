#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/services/Application.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

#include <string>

// Watches the network after every other update: while the device is offline the no-internet
// dialog is up and play stops (on the loading scene the game is paused; elsewhere drawing is
// blocked and the medium rectangle hidden), each through its own PlayGate reason, so coming back
// online gives back only what this check took. Works in any scene. Can sample the frame rate into
// a label. Traced: "network" {online}.
class SystemCheck final : public engine::MonoBehaviour
{
public:
    static constexpr const char* REASON = "offline";

    static inline engine::Ref<SystemCheck> instance;

    bool IsConnectInternet() const { return _isConnectInternet; }
    bool IsShowInternetDialog() const { return _isShowInternetDailog; }
    const std::string& Fps() const { return _fps; }
    void GoToWifiSetting();
    bool IsMobileDevice();

    // Set in the scene.
    bool isLoading = false;
    bool _showFPS = false;
    float _frequency = 1.0f;
    engine::Ref<engine::GameObject> _internetDailog;
    engine::Ref<engine::Button> wifiButton; // the dialog's button to the Wi-Fi settings
    engine::Ref<engine::Text> fpsLabel;     // where the frame rate is drawn (none: only sampled)

    engine::RuntimePlatform platformDevice = engine::RuntimePlatform::LinuxPlayer;

protected:
    void Awake() override;
    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    engine::Routine SampleFps();
    void Hold(bool offline);

    std::string _fps;
    bool _isConnectInternet = true;
    bool _isShowInternetDailog = false;
    bool mDialogShown = false;
    int mWifiListener = 0;
};
