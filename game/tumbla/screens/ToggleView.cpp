/*
 * Holds a switch's state and redraws knob and background on each SetIsOn; storing the setting is
 * the caller's work.
 */
#include "game/tumbla/screens/ToggleView.h"

#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

void ToggleView::SetIsOn(bool value)
{
    _isOn = value;
    UpdateUI();
}

void ToggleView::UpdateUI()
{
    if (bar)
        bar->anchoredPosition = {_isOn ? 63.0f : -63.0f, -4.0f};
    if (img)
        img->color = _isOn ? colorSelect : colorUnSelect;
}
