#pragma once

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"

// The Tumbla mode's vibration switch and pulse lengths. The static calls act on the live
// controller (the last one woken) and do nothing when there is none. The switch is read from
// "WM_VIBRATE" when the controller wakes and by UpdateVibrateStatus; the On/Off calls flip it
// without storing (the settings screen stores it).
class VibrationController final : public engine::MonoBehaviour
{
public:
    static constexpr const char* VIBRATE_SETTING = "Vibrate_Setting";

    static void VibrateSuperShort();
    static void VibrateShort();
    static void VibrateLong();
    static void TurnOnVibrate();
    static void TurnOffVibrate();
    static void OnOffVibrate();
    static void UpdateVibrateStatus();
    static bool VibrateState();

    static inline engine::Ref<VibrationController> vibrationController;

    // Authored, in milliseconds.
    int superShortVibration = 15;
    int shortVibration = 35;
    int longVibration = 80;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void Pulse(int milliseconds) const;

    bool _vibrateState = true;
};
