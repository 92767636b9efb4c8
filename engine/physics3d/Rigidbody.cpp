/*
 * Holds a body's settings and passes them to Bullet when it can. Setters store the value in a
 * field first, then act on the live body or have the world apply the change through MarkMassDirty
 * or RefreshBody. Two pointers decide the path: mWorld says whether the world must be told,
 * mObject whether a Bullet body exists to read or write. Without mObject, getters fall back to the
 * stored fields or the transform, and forces are dropped.
 */
#include "engine/physics3d/Rigidbody.h"

#include "engine/core/GameObject.h"
#include "engine/physics3d/PhysicsObject3D.h"
#include "engine/physics3d/PhysicsWorld3D.h"
#include "engine/services/Log.h"

namespace engine {

namespace {

btVector3 ToBt(const Vector3& v)
{
    return {v.x, v.y, v.z};
}
Vector3 FromBt(const btVector3& v)
{
    return {v.x(), v.y(), v.z()};
}
// Guards the vector setters: one NaN or infinity handed to Bullet would spread through its pose
// and velocity arithmetic.
bool Finite(const Vector3& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

} // namespace

Rigidbody::~Rigidbody()
{
    // The world's table holds raw Rigidbody pointers, so a body still registered must leave before
    // its memory goes.
    if (mWorld)
        mWorld->RemoveBody(*this);
}

void Rigidbody::OnEnable()
{
    PhysicsWorld3D::Get().AddBody(*this);
}

void Rigidbody::OnDisable()
{
    if (!mWorld)
        return;
    // Read before RemoveBody, while the getters can still reach the Bullet body. A sleeping body
    // stores zero.
    mVelocity = velocity();
    mAngularVelocity = angularVelocity();
    mWorld->RemoveBody(*this);
}

void Rigidbody::SetMass(float value)
{
    if (!std::isfinite(value) || value <= 0.0f) {
        Debug::LogWarningf("Rigidbody on '{}': mass {} is invalid, keeping {}", name(), value, mMass);
        return;
    }
    mMass = value;
    if (mWorld)
        mWorld->MarkMassDirty(*this);
}

void Rigidbody::SetUseGravity(bool value)
{
    mUseGravity = value;
    if (mObject) {
        // Kinematic bodies get zero gravity whatever the flag says. The wake-up below lets a
        // resting body react to the change.
        mObject->body->setGravity(value && !mIsKinematic ? ToBt(mWorld->gravity()) : btVector3(0, 0, 0));
        mObject->body->activate(true);
    }
}

void Rigidbody::SetIsKinematic(bool value)
{
    if (mIsKinematic == value)
        return;
    mIsKinematic = value;
    if (mWorld)
        mWorld->RefreshBody(*this);
}

void Rigidbody::SetConstraints(int value)
{
    // Drops bits outside FreezeAll: 57 & 126 gives 56.
    mConstraints = value & RigidbodyConstraints::FreezeAll;
    if (mWorld)
        mWorld->RefreshBody(*this);
}

void Rigidbody::SetDrag(float value)
{
    // Negative drag becomes 0; NaN or infinity keeps the old value.
    mDrag = std::isfinite(value) ? std::max(0.0f, value) : mDrag;
    if (mWorld)
        mWorld->RefreshBody(*this);
}

void Rigidbody::SetAngularDrag(float value)
{
    mAngularDrag = std::isfinite(value) ? std::max(0.0f, value) : mAngularDrag;
    if (mWorld)
        mWorld->RefreshBody(*this);
}

void Rigidbody::SetMaxAngularVelocity(float value)
{
    if (std::isfinite(value))
        mMaxAngularVelocity = std::max(0.0f, value);
}

Vector3 Rigidbody::centerOfMass() const
{
    if (!mObject)
        return mCustomCenter.value_or(Vector3::zero());
    // Applies pending collider and mass changes first, so the centre read below is current.
    mWorld->Sync();
    return FromBt(mObject->com);
}

void Rigidbody::SetCenterOfMass(Vector3 value)
{
    if (!Finite(value))
        return;
    mCustomCenter = value;
    if (mWorld)
        mWorld->MarkMassDirty(*this);
}

void Rigidbody::ResetCenterOfMass()
{
    mCustomCenter.reset();
    if (mWorld)
        mWorld->MarkMassDirty(*this);
}

Vector3 Rigidbody::worldCenterOfMass() const
{
    if (!mObject)
        return transform().TransformPoint(mCustomCenter.value_or(Vector3::zero()));
    mWorld->Sync();
    return FromBt(mObject->body->getCenterOfMassPosition());
}

Vector3 Rigidbody::inertiaTensor() const
{
    if (!mObject)
        return Vector3::zero();
    mWorld->Sync();
    const btVector3 inv = mObject->body->getInvInertiaDiagLocal();
    // Bullet keeps inverse inertia, so 0.5 reads as 2. A zero inverse, an axis that cannot be
    // turned, reads as 0 instead of dividing by zero.
    auto invert = [](btScalar v) { return v > 0 ? 1.0f / v : 0.0f; };
    return {invert(inv.x()), invert(inv.y()), invert(inv.z())};
}

Vector3 Rigidbody::velocity() const
{
    if (!mObject)
        return mVelocity;
    if (IsSleeping())
        return Vector3::zero();
    return FromBt(mObject->body->getLinearVelocity());
}

void Rigidbody::SetVelocity(Vector3 value)
{
    if (!Finite(value))
        return;
    // Stored even for a kinematic body, whose Bullet velocity is left alone.
    mVelocity = value;
    if (!mObject || mIsKinematic)
        return;
    btRigidBody& body = *mObject->body;
    // Bullet does not apply the factor here itself; with factor (1, 1, 0), (3, 4, 5) becomes (3,
    // 4, 0).
    body.setLinearVelocity(ToBt(value) * body.getLinearFactor());
    body.activate(true);
}

Vector3 Rigidbody::angularVelocity() const
{
    if (!mObject)
        return mAngularVelocity;
    if (IsSleeping())
        return Vector3::zero();
    return FromBt(mObject->body->getAngularVelocity());
}

void Rigidbody::SetAngularVelocity(Vector3 value)
{
    if (!Finite(value))
        return;
    mAngularVelocity = value;
    if (!mObject || mIsKinematic)
        return;
    btRigidBody& body = *mObject->body;
    body.setAngularVelocity(ToBt(value) * body.getAngularFactor());
    body.activate(true);
}

Vector3 Rigidbody::position() const
{
    if (!mObject)
        return transform().position();
    const btTransform& t = mObject->body->getWorldTransform();
    // Bullet's origin is the centre of mass, so step back by it: centre (0, 1, 0) and an unrotated
    // body at (5, 3, 0) give (5, 2, 0).
    return FromBt(t * -mObject->com);
}

void Rigidbody::SetPosition(Vector3 value)
{
    if (!Finite(value))
        return;
    transform().SetPosition(value);
    // Leaves mPoseStamp old, so the move still counts as new and the step can sweep the body
    // there.
    if (mIsKinematic)
        return;
    if (mObject) {
        btRigidBody& body = *mObject->body;
        btTransform t(body.getWorldTransform().getRotation(), ToBt(value));
        // The reverse of position(): shifts from the transform's origin to the centre of mass.
        t = t * btTransform(btQuaternion::getIdentity(), mObject->com);
        body.setWorldTransform(t);
        body.setInterpolationWorldTransform(t);
        body.activate(true);
    }
    // Taken after the write above, so this move counts as already applied.
    mPoseStamp = transform().ChangeStamp();
}

Quaternion Rigidbody::rotation() const
{
    if (!mObject)
        return transform().rotation();
    const btQuaternion q = mObject->body->getWorldTransform().getRotation();
    return {q.x(), q.y(), q.z(), q.w()};
}

void Rigidbody::SetRotation(Quaternion value)
{
    // Once a Bullet body exists, rotation() reads that, so the new value shows there only after
    // the body has followed the transform.
    transform().SetRotation(value);
}

void Rigidbody::MovePosition(Vector3 value)
{
    // Only a target is kept; a later call replaces it.
    if (Finite(value))
        mMoveTarget = value;
}

void Rigidbody::MoveRotation(Quaternion value)
{
    mRotateTarget = value.normalized();
}

void Rigidbody::AddForce(Vector3 force, ForceMode mode)
{
    if (!mObject || mIsKinematic || !Finite(force))
        return;
    btRigidBody& body = *mObject->body;
    body.activate(true);
    const btVector3 f = ToBt(force);
    // Bullet divides by mass, so the mass-independent modes multiply by it first: acceleration 10
    // at mass 2 applies force 20. Impulses change velocity at once, forces during the next step.
    switch (mode) {
    case ForceMode::Acceleration:
        body.applyCentralForce(f * mMass);
        break;
    case ForceMode::Impulse:
        body.applyCentralImpulse(f);
        break;
    case ForceMode::VelocityChange:
        body.applyCentralImpulse(f * mMass);
        break;
    default:
        body.applyCentralForce(f);
        break;
    }
}

void Rigidbody::AddTorque(Vector3 torque, ForceMode mode)
{
    if (!mObject || mIsKinematic || !Finite(torque))
        return;
    btRigidBody& body = *mObject->body;
    body.activate(true);
    const btVector3 t = ToBt(torque);
    switch (mode) {
    case ForceMode::Acceleration:
        // Inverting the inverse tensor gives the world inertia, which cancels Bullet's own
        // division and leaves t as the angular acceleration.
        body.applyTorque(body.getInvInertiaTensorWorld().inverse() * t);
        break;
    case ForceMode::Impulse:
        body.applyTorqueImpulse(t);
        break;
    case ForceMode::VelocityChange:
        body.setAngularVelocity(body.getAngularVelocity() + t * body.getAngularFactor());
        break;
    default:
        body.applyTorque(t);
        break;
    }
}

bool Rigidbody::IsSleeping() const
{
    return mObject && mObject->body->getActivationState() == ISLAND_SLEEPING;
}

void Rigidbody::WakeUp()
{
    if (mObject)
        mObject->body->activate(true);
}

void Rigidbody::Sleep()
{
    if (!mObject)
        return;
    btRigidBody& body = *mObject->body;
    body.setLinearVelocity({0, 0, 0});
    body.setAngularVelocity({0, 0, 0});
    body.clearForces();
    // Forced, because setActivationState is ignored for a body whose deactivation is disabled.
    body.forceActivationState(ISLAND_SLEEPING);
}

} // namespace engine
