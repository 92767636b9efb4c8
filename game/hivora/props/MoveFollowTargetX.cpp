/*
 * Passes the target's x and y to the joint every frame, and makes the body dynamic once the wall
 * is finished. The joint target is already kept up to date before the release, so the first pull
 * is toward where the target is now. Awake does not change the body type, so the body waits only
 * if it starts out static.
 */
#include "game/hivora/props/MoveFollowTargetX.h"

#include "game/hivora/props/DrawCompleteHook.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "engine/physics2d/TargetJoint2D.h"
#include "engine/services/Log.h"

using namespace engine;

void MoveFollowTargetX::Awake()
{
    mTargetJoin = GetComponent<TargetJoint2D>();
    if (!CallOnDrawComplete(lvController, *this, &MoveFollowTargetX::Release))
        Debug::LogErrorf("MoveFollowTargetX '{}': no level; the body never moves", gameObject().name);
}

void MoveFollowTargetX::Release()
{
    if (auto* body = GetComponent<Rigidbody2D>())
        body->SetBodyType(RigidbodyType2D::Dynamic);
}

void MoveFollowTargetX::Update()
{
    if (!mTargetJoin || !target)
        return;
    const Vector3 p = target->position();
    mTargetJoin->SetTarget({p.x, p.y});
}
