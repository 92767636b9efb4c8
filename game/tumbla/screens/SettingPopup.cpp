/*
 * Keeps the two switches in step with the stored statuses. Awake binds the buttons and calls
 * Setup, which draws both switches from Tumbla::Data; a tap then flips the drawn state, stores it
 * as 1 or 0 and applies it. A toggle that is not set is passed over.
 */
#include "game/tumbla/screens/SettingPopup.h"

#include "game/tumbla/screens/UiClick.h"

#include "game/core/SoundManager.h"
#include "game/core/TumblaData.h"
#include "game/core/VibrationController.h"
#include "game/tumbla/screens/ToggleView.h"

#include "engine/core/GameObject.h"
#include "engine/services/Trace.h"
#include "engine/ui/Button.h"

using namespace engine;

void SettingPopup::Awake()
{
    auto buttonOf = [](const Ref<ToggleView>& toggle) {
        return Ref<Button>(toggle ? toggle->gameObject().GetComponent<Button>() : nullptr);
    };
    OnClick(buttonOf(toggleSound), *this, &SettingPopup::OnClickToggleSound);
    OnClick(buttonOf(toggleVibrate), *this, &SettingPopup::OnClickToggleVibrate);
    OnClick(btnClose, *this, &SettingPopup::Hide);
    Setup();
}

void SettingPopup::Setup()
{
    // A stored status other than 1 draws the switch off.
    if (toggleSound)
        toggleSound->SetIsOn(Tumbla::Data::GetSoundStatus() == 1);
    if (toggleVibrate)
        toggleVibrate->SetIsOn(Tumbla::Data::GetVibrateStatus() == 1);
}

void SettingPopup::OnClickToggleSound()
{
    if (!toggleSound)
        return;
    const bool on = !toggleSound->isOn();
    toggleSound->SetIsOn(on);
    Tumbla::Data::SetSoundStatus(on ? 1 : 0);
    Trace::Emit("setting", {{"key", "sound"}, {"on", on}});
    // Only turning the sound on plays the click; turning it off stops what is playing instead.
    if (on)
        PlayUiClick();
    else if (SoundManager* sound = SoundManager::Instance.Get())
        sound->StopAllSound("");
}

void SettingPopup::OnClickToggleVibrate()
{
    if (!toggleVibrate)
        return;
    PlayUiClick();
    const bool on = !toggleVibrate->isOn();
    toggleVibrate->SetIsOn(on);
    Tumbla::Data::SetVibrateStatus(on ? 1 : 0);
    Trace::Emit("setting", {{"key", "vibrate"}, {"on", on}});
    // Called once the new status is stored, and before the short buzz that answers switching on.
    VibrationController::UpdateVibrateStatus();
    if (on)
        VibrationController::VibrateShort();
}

void SettingPopup::Hide()
{
    // A repeated close must not play the click again.
    if (!IsOpen())
        return;
    BasePopup::Hide();
    PlayUiClick();
}
