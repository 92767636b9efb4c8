/*
 * Keeps mIsOn and the graphic's visibility in step by changing both in SetIsOnWithoutNotify;
 * SetIsOn adds the event, for real changes only.
 */
#include "engine/ui/Toggle.h"

namespace engine {

void Toggle::OnEnable()
{
    Selectable::OnEnable();
    ShowGraphic();
}

void Toggle::SetIsOn(bool value)
{
    if (value == mIsOn)
        return;
    SetIsOnWithoutNotify(value);
    // Comes last, so listeners see the new state already shown.
    onValueChanged.Invoke(mIsOn);
}

void Toggle::SetIsOnWithoutNotify(bool value)
{
    mIsOn = value;
    ShowGraphic();
}

void Toggle::ShowGraphic()
{
    if (auto* g = graphic.Get())
        g->SetEnabled(mIsOn);
}

void Toggle::OnPointerClick(const PointerEventData&)
{
    if (IsInteractable() && isActiveAndEnabled())
        SetIsOn(!mIsOn);
}

} // namespace engine
