/*
 * Releases the spike's body once the wall is finished.
 */
#include "game/hivora/props/SpikeController.h"

#include "game/hivora/props/DrawCompleteHook.h"

#include "engine/core/GameObject.h"
#include "engine/physics2d/Rigidbody2D.h"

void SpikeController::Awake()
{
    // The hook would otherwise take a level from the parents; this check leaves a spike with no
    // assigned level unsubscribed.
    if (lvController)
        CallOnDrawComplete(lvController, *this, &SpikeController::AddCallBackDrawDone);
}

void SpikeController::AddCallBackDrawDone()
{
    if (auto* body = GetComponent<engine::Rigidbody2D>())
        body->SetBodyType(engine::RigidbodyType2D::Dynamic);
}
