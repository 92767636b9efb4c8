/*
 * Compares the body type wanted for this frame with the current one and switches on a difference;
 * without a manager or a body it does nothing.
 */
#include "game/tumbla/drawing/FreezeMoving.h"

#include "game/tumbla/drawing/DrawingManager.h"

#include "engine/core/GameObject.h"
#include "engine/physics2d/Rigidbody2D.h"

using namespace engine;

namespace Tumbla {

void FreezeMoving::Awake()
{
    mRig = GetComponent<Rigidbody2D>();
    if (GameObject* manager = GameObject::Find("DrawingManager"))
        mManager = manager->GetComponent<DrawingManager>();
}

void FreezeMoving::Update()
{
    if (!mManager || !mManager->freezeWhileDrawing || !mRig)
        return;
    const RigidbodyType2D wanted = freeze ? RigidbodyType2D::Static : RigidbodyType2D::Dynamic;
    // SetBodyType is called on a change only, not each frame.
    if (mRig->bodyType() != wanted)
        mRig->SetBodyType(wanted);
}

} // namespace Tumbla
