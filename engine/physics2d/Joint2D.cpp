/*
 * Registers the joint with the physics world while it is enabled and flags it for rebuilding when
 * a setting fixed at creation changes. The Box2D joint itself is made and destroyed by the world.
 */
#include "engine/physics2d/Joint2D.h"

#include "engine/core/GameObject.h"
#include "engine/physics2d/PhysicsWorld2D.h"
#include "engine/physics2d/Rigidbody2D.h"

namespace engine {

Joint2D::~Joint2D()
{
    // The world clears mWorld when it removes the joint or is itself destroyed first, so a joint
    // is never removed twice.
    if (mWorld)
        mWorld->RemoveJoint(*this);
}

void Joint2D::OnEnable()
{
    PhysicsWorld2D::Get().AddJoint(*this);
}

void Joint2D::OnDisable()
{
    if (mWorld)
        mWorld->RemoveJoint(*this);
}

void Joint2D::MarkJointDirty()
{
    mDirty = true;
}

void Joint2D::SetConnectedBody(Rigidbody2D* body)
{
    if (body == mConnectedBody.Get())
        return;
    mConnectedBody = body;
    MarkJointDirty();
}

void Joint2D::SetEnableCollision(bool value)
{
    mEnableCollision = value;
    MarkJointDirty();
}

Rigidbody2D* Joint2D::connectedBody() const
{
    return mConnectedBody.Get();
}

Rigidbody2D* Joint2D::attachedRigidbody() const
{
    return GetComponent<Rigidbody2D>();
}

} // namespace engine
