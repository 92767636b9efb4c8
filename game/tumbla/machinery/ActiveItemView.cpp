/*
 * Turns a press and release on a switched-off item into one activation. OnMouseDown records the
 * press, OnMouseUp checks it and calls OnTap, which by default reaches OnActive.
 */
#include "game/tumbla/machinery/ActiveItemView.h"

#include "game/core/SoundManager.h"
#include "game/tumbla/flow/GameManager.h"
#include "game/tumbla/screens/HintView.h"

#include "engine/core/GameObject.h"
#include "engine/services/Trace.h"

void ActiveItemView::Start()
{
    if (!isActive)
        SetUnActive();
}

void ActiveItemView::OnActive()
{
    if (isActive)
        return;
    isActive = true;
    if (SoundManager* sound = SoundManager::Instance.Get())
        sound->Play("UI", false, 1.0f, -1.0f);
    if (HintView* hint = HintView::Instance.Get())
        hint->Hide(false);
    engine::Trace::Emit("item_on", {{"name", gameObject().name}});
}

void ActiveItemView::OnMouseDown()
{
    mPressed = true;
}

void ActiveItemView::OnMouseUp()
{
    // The press is consumed before the checks, so a refused release leaves nothing behind for a
    // later one.
    const bool pressed = mPressed;
    mPressed = false;
    Tumbla::GameManager* manager = Tumbla::GameManager::Instance.Get();
    if (!pressed || isActive || !manager || !manager->IsStartGame())
        return;
    OnTap();
}
