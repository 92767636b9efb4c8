/*
 * On waking, caches the wall's own body and the DrawingManager found by object name, so renaming
 * that object leaves mManager unset.
 */
#include "game/hivora/drawing/FreezeMoving.h"

#include "game/hivora/drawing/DrawingManager.h"

#include "engine/core/GameObject.h"
#include "engine/physics2d/Rigidbody2D.h"

namespace Hivora {

void FreezeMoving::Awake()
{
    mRig = GetComponent<engine::Rigidbody2D>();
    if (engine::GameObject* object = engine::GameObject::Find("DrawingManager"))
        mManager = object->GetComponent<DrawingManager>();
}

} // namespace Hivora
