#include "game/tumbla/screens/SettingPopup.h"

#include "game/core/SoundManager.h"
#include "game/core/TumblaData.h"
#include "game/core/VibrationController.h"
#include "game/tumbla/screens/ToggleView.h"

#include "engine/core/GameObject.h"
#include "engine/services/Trace.h"
#include "engine/ui/Button.h"

using namespace engine;

namespace {

void PlayClick()
{
    if (SoundManager* sound = SoundManager::Instance.Get())
        sound->Play("UI");
}

} // namespace

void SettingPopup::Awake()
{
    const Ref<SettingPopup> self = this;
    auto wire = [&self](Component* owner, void (SettingPopup::*click)()) {
        if (Button* button = owner ? owner->gameObject().GetComponent<Button>() : nullptr)
            button->onClick.AddListener([self, click] {
                if (self)
                    (self.Get()->*click)();
            });
    };
    wire(toggleSound.Get(), &SettingPopup::OnClickToggleSound);
    wire(toggleVibrate.Get(), &SettingPopup::OnClickToggleVibrate);
    if (btnClose)
        btnClose->onClick.AddListener([self] {
            if (self)
                self->Hide();
        });
    Setup();
}

void SettingPopup::Setup()
{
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
    if (on)
        PlayClick();
    else if (SoundManager* sound = SoundManager::Instance.Get())
        sound->StopAllSound("");
}

void SettingPopup::OnClickToggleVibrate()
{
    if (!toggleVibrate)
        return;
    PlayClick();
    const bool on = !toggleVibrate->isOn();
    toggleVibrate->SetIsOn(on);
    Tumbla::Data::SetVibrateStatus(on ? 1 : 0);
    Trace::Emit("setting", {{"key", "vibrate"}, {"on", on}});
    VibrationController::UpdateVibrateStatus();
    if (on)
        VibrationController::VibrateShort();
}

void SettingPopup::Hide()
{
    if (!IsOpen())
        return;
    BasePopup::Hide();
    PlayClick();
}
