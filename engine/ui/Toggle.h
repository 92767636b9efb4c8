#pragma once

#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine {

// An on/off switch: a click flips isOn. `graphic` (the check mark) is shown only while on.
class Toggle final : public Selectable, public IPointerClickHandler
{
public:
    // Authored.
    Ref<Graphic> graphic;
    UiEvent<bool> onValueChanged;

    bool isOn() const { return mIsOn; }
    // Calls onValueChanged when the value changes.
    void SetIsOn(bool value);
    void SetIsOnWithoutNotify(bool value);

protected:
    void OnPointerClick(const PointerEventData& eventData) override;

    void OnEnable() override;

private:
    void ShowGraphic();

    bool mIsOn = true;
};

} // namespace engine
