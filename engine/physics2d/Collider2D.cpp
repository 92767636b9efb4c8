/*
 * Ties a collider to the physics world: enabling adds it, disabling or destroying removes it, and
 * the property setters only flag the shape for a later rebuild. While mWorld is null those flags
 * are skipped, so properties can be set outside a world.
 */
#include "engine/physics2d/Collider2D.h"

#include "engine/physics2d/PhysicsWorld2D.h"
#include "engine/physics2d/Rigidbody2D.h"

#include "engine/services/Log.h"

#include <box2d/box2d.h>

namespace engine {

Collider2D::~Collider2D()
{
    if (mWorld)
        mWorld->RemoveCollider(*this);
}

void Collider2D::OnEnable()
{
    PhysicsWorld2D::Get().AddCollider(*this);
}

void Collider2D::OnDisable()
{
    if (mWorld)
        mWorld->RemoveCollider(*this);
}

void Collider2D::OnTransformChanged(Transform&, bool reparented)
{
    if (mWorld)
        mWorld->ColliderMoved(*this, reparented);
}

void Collider2D::MarkShapeDirty()
{
    if (mWorld)
        mWorld->MarkShapeDirty(*this);
}

void Collider2D::SetIsTrigger(bool value)
{
    if (mIsTrigger == value)
        return;
    mIsTrigger = value;
    MarkShapeDirty();
}

void Collider2D::SetOffset(Vector2 value)
{
    mOffset = value;
    MarkShapeDirty();
}

void Collider2D::SetDensity(float value)
{
    // NaN fails isfinite and is refused like infinities and negative values; zero is accepted.
    if (!std::isfinite(value) || value < 0.0f) {
        Debug::LogWarningf("Collider2D on '{}': density {} is invalid, keeping {}", name(), value, mDensity);
        return;
    }
    mDensity = value;
    MarkShapeDirty();
}

void Collider2D::SetSharedMaterial(const PhysicsMaterial2D& value)
{
    mMaterial = value;
    MarkShapeDirty();
}

Rigidbody2D* Collider2D::attachedRigidbody() const
{
    // Pending changes may affect which body the collider belongs to, so they are applied before
    // the pointer is read.
    if (mWorld)
        mWorld->Sync();
    return mRigidbody;
}

bool Collider2D::OverlapPoint(Vector2 point) const
{
    if (!mWorld)
        return false;
    mWorld->Sync();
    for (const b2Fixture* f : mFixtures)
        if (f->TestPoint({point.x, point.y}))
            return true;
    return false;
}

} // namespace engine
