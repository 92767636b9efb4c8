#pragma once

#include "game/tumbla/screens/BasePopup.h"

#include "engine/core/Ref.h"

namespace engine {
class Button;
}
class ToggleView;

// Sound and vibration switches, stored in "WM_SOUND" and "WM_VIBRATE" and applied at once.
class SettingPopup final : public BasePopup
{
public:
    engine::Ref<ToggleView> toggleSound;
    engine::Ref<ToggleView> toggleVibrate;
    engine::Ref<engine::Button> btnClose;

    void Setup();
    void OnClickToggleSound();
    void OnClickToggleVibrate();
    void Hide() override;

protected:
    void Awake() override;
    std::string PopupName() const override { return "SETTING"; }
};
