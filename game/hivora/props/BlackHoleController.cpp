/*
 * Pulls the listed pets toward the hole in each physics step once the finished wall has set mSuck;
 * pets that are gone or have no body are skipped.
 */
#include "game/hivora/props/BlackHoleController.h"

#include "game/hivora/actors/Player.h"
#include "game/hivora/props/DrawCompleteHook.h"
#include "game/hivora/props/FrameForce.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "engine/services/Log.h"

using namespace engine;

void BlackHoleController::Awake()
{
    mSuck = false;
    if (!CallOnDrawComplete(lvController, *this, &BlackHoleController::StartSuck))
        Debug::LogErrorf("BlackHoleController '{}': no level; the black hole never pulls", gameObject().name);
}

void BlackHoleController::FixedUpdate()
{
    if (!mSuck)
        return;
    const Vector3 centre = transform().position();
    for (auto& dog : dogs) {
        auto* body = dog ? dog->GetComponent<Rigidbody2D>() : nullptr;
        if (!body)
            continue;
        const Vector3 at = dog->transform().position();
        const Vector2 toward{centre.x - at.x, centre.y - at.y};
        // A pet exactly on the centre has no direction to be pulled in.
        if (toward.magnitude() <= 0.0f)
            continue;
        // Normalizing makes the pull equal at any distance: an offset of (3, 4) becomes (0.6,
        // 0.8), then (30, 40).
        body->AddForce(PerStepForce(toward.normalized() * PULL));
    }
}
