/*
 * Passes clicks on to onClick, dropping those that arrive while the button is not interactable or
 * not active and enabled.
 */
#include "engine/ui/Button.h"

namespace engine {

void Button::OnPointerClick(const PointerEventData&)
{
    if (IsInteractable() && isActiveAndEnabled())
        onClick.Invoke();
}

} // namespace engine
