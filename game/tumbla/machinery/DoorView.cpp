/*
 * A door opens once: mOpen is set before anything else happens, so a repeated call neither
 * restarts the animation nor emits a second trace event.
 */
#include "game/tumbla/machinery/DoorView.h"

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/services/Log.h"
#include "engine/services/Trace.h"

void DoorView::Open()
{
    if (mOpen)
        return;
    mOpen = true;
    engine::Trace::Emit("door_open", {{"name", gameObject().name}});
    if (anim) {
        anim->CrossFade(OPEN_STATE, 0.0f);
        return;
    }
    engine::Debug::LogWarningf("DoorView '{}': no anim to open with; the door is switched off", gameObject().name);
    gameObject().SetActive(false);
}
