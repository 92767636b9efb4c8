/*
 * Turns pointer events and the interactable flag into a tint on targetGraphic. The handlers only
 * set mPressed and mInside, then ApplyState picks the tint from them. Update applies it again as
 * well, because a canvas group can change what IsInteractable answers without calling anything
 * here.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/GameObject.h"

namespace engine {

void Selectable::Awake()
{
    if (!targetGraphic)
        targetGraphic = GetComponent<Graphic>();
}

void Selectable::OnEnable()
{
    ApplyState();
}

void Selectable::OnDisable()
{
    // A widget disabled in mid-press comes back unpressed, and its graphic is not left tinted
    // meanwhile.
    mPressed = false;
    mInside = false;
    if (auto* g = targetGraphic.Get())
        g->SetStateTint(Color::white());
}

void Selectable::Update()
{
    ApplyState();
}

void Selectable::SetInteractable(bool value)
{
    mInteractable = value;
    if (!value)
        mPressed = false;
    ApplyState();
}

bool Selectable::IsInteractable() const
{
    return mInteractable && mGroups.AllowsInteraction(gameObject());
}

void Selectable::ApplyState()
{
    Graphic* g = targetGraphic.Get();
    if (!g)
        return;
    // Not interactable outranks pressed; a press dragged off the widget shows white but stays
    // pressed.
    if (!IsInteractable())
        g->SetStateTint(DISABLED_TINT);
    else if (mPressed && mInside)
        g->SetStateTint(PRESSED_TINT);
    else
        g->SetStateTint(Color::white());
}

void Selectable::OnPointerDown(const PointerEventData&)
{
    if (!IsInteractable())
        return;
    mPressed = true;
    mInside = true;
    ApplyState();
}

void Selectable::OnPointerUp(const PointerEventData&)
{
    mPressed = false;
    ApplyState();
}

void Selectable::OnPointerEnter(const PointerEventData&)
{
    mInside = true;
    ApplyState();
}

void Selectable::OnPointerExit(const PointerEventData&)
{
    mInside = false;
    ApplyState();
}

} // namespace engine
