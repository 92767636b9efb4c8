/*
 * Clears CONFIG::isOverUI while the pointer is over this control and sets it again when the
 * pointer leaves or the control is disabled.
 */
#include "game/tumbla/screens/CheckPointer.h"

#include "game/core/CONFIG.h"

void CheckPointer::OnPointerEnter(const engine::PointerEventData&)
{
    mInside = true;
    CONFIG::isOverUI = false;
}

void CheckPointer::OnPointerExit(const engine::PointerEventData&)
{
    mInside = false;
    CONFIG::isOverUI = true;
}

void CheckPointer::OnDisable()
{
    // Without the pointer inside, the flag may belong to another control and is left alone.
    if (!mInside)
        return;
    mInside = false;
    CONFIG::isOverUI = true;
}
