/*
 * Opens the barrier when the wall is finished: its box collider is switched off and its direct
 * children are deactivated. The barrier's own object stays active, and nothing here closes it
 * again.
 */
#include "game/hivora/props/ForbidController.h"

#include "game/hivora/props/DrawCompleteHook.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "engine/services/Log.h"

using namespace engine;

void ForbidController::Awake()
{
    if (!CallOnDrawComplete(lvController, *this, &ForbidController::HideForbid))
        Debug::LogErrorf("ForbidController '{}': no level; the barrier never opens", gameObject().name);
}

void ForbidController::HideForbid()
{
    if (auto* box = GetComponent<BoxCollider2D>())
        box->SetEnabled(false);
    for (int i = transform().childCount() - 1; i >= 0; --i)
        transform().GetChild(i).gameObject().SetActive(false);
}
