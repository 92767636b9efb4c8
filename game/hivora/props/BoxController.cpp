/*
 * Holds the box on a static body from Awake and turns that body dynamic when the level reports the
 * wall finished, so gravity acts on it only from then on.
 */
#include "game/hivora/props/BoxController.h"

#include "game/hivora/props/DrawCompleteHook.h"

#include "engine/core/GameObject.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "engine/services/Log.h"

using namespace engine;

void BoxController::Awake()
{
    if (auto* body = GetComponent<Rigidbody2D>())
        body->SetBodyType(RigidbodyType2D::Static);
    if (!CallOnDrawComplete(lvController, *this, &BoxController::Release))
        Debug::LogErrorf("BoxController '{}': no level; the box never falls", gameObject().name);
}

void BoxController::Release()
{
    if (auto* body = GetComponent<Rigidbody2D>())
        body->SetBodyType(RigidbodyType2D::Dynamic);
}
