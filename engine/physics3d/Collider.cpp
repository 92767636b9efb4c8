/*
 * Passes a collider's changes on to the physics world it joins in OnEnable and leaves in OnDisable
 * or on destruction. With mWorld null, setters only store their values.
 */
#include "engine/physics3d/Collider.h"

#include "engine/physics3d/PhysicsWorld3D.h"

namespace engine {

Collider::~Collider()
{
    if (mWorld)
        mWorld->RemoveCollider(*this);
}

void Collider::OnEnable()
{
    PhysicsWorld3D::Get().AddCollider(*this);
}

void Collider::OnDisable()
{
    if (mWorld)
        mWorld->RemoveCollider(*this);
}

void Collider::MarkShapeDirty()
{
    if (mWorld)
        mWorld->MarkShapeDirty(*this);
}

void Collider::SetIsTrigger(bool value)
{
    // Setting the same value again must not trigger a needless re-attach.
    if (mIsTrigger == value)
        return;
    mIsTrigger = value;
    // A trigger lives on a collision object of its own; move it over.
    if (mWorld)
        mWorld->MarkAttachDirty();
}

void Collider::SetCenter(Vector3 value)
{
    mCenter = value;
    MarkShapeDirty();
}

void Collider::SetSharedMaterial(const PhysicMaterial& value)
{
    mMaterial = value;
}

void Collider::OnTransformChanged(Transform&, bool reparented)
{
    if (mWorld)
        mWorld->ColliderMoved(*this, reparented);
}

Rigidbody* Collider::attachedRigidbody() const
{
    // Sync runs before mRigidbody is read; outside a world the stored pointer is returned as it
    // stands.
    if (mWorld)
        mWorld->Sync();
    return mRigidbody;
}

} // namespace engine
