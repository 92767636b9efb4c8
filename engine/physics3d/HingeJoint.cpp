/*
 * Stores a hinge's settings and applies them to the Bullet constraint the joint owns. Changes to
 * the connected body, anchor or axis only mark the joint dirty, while limits and motor go straight
 * to a live constraint through ApplySettings. The joint joins the world when enabled and leaves it
 * when disabled or destroyed.
 */
#include "engine/physics3d/HingeJoint.h"

#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/physics3d/PhysicsWorld3D.h"
#include "engine/physics3d/Rigidbody.h"

#include <btBulletDynamicsCommon.h>

namespace engine {

HingeJoint::HingeJoint() = default;

HingeJoint::~HingeJoint()
{
    if (mWorld)
        mWorld->RemoveJoint(*this);
}

void HingeJoint::OnEnable()
{
    PhysicsWorld3D::Get().AddJoint(*this);
}

void HingeJoint::OnDisable()
{
    if (mWorld)
        mWorld->RemoveJoint(*this);
}

Rigidbody* HingeJoint::connectedBody() const
{
    return mConnectedBody.Get();
}

void HingeJoint::SetConnectedBody(Rigidbody* body)
{
    mConnectedBody = body;
    mDirty = true;
}

void HingeJoint::SetAnchor(Vector3 value)
{
    mAnchor = value;
    mDirty = true;
}

void HingeJoint::SetAxis(Vector3 value)
{
    // The length is squared, so an axis shorter than about 1e-6 is ignored and the previous one
    // stays.
    if (value.sqrMagnitude() < 1e-12f)
        return;
    mAxis = value;
    mDirty = true;
}

void HingeJoint::SetUseLimits(bool value)
{
    mUseLimits = value;
    ApplySettings();
}

void HingeJoint::SetLimits(JointLimits value)
{
    mLimits = value;
    ApplySettings();
}

void HingeJoint::SetUseMotor(bool value)
{
    mUseMotor = value;
    ApplySettings();
}

void HingeJoint::SetMotor(JointMotor value)
{
    mMotor = value;
    ApplySettings();
}

float HingeJoint::angle() const
{
    return mConstraint ? mConstraint->getHingeAngle() * Mathf::Rad2Deg : 0.0f;
}

void HingeJoint::ApplySettings()
{
    // Without a constraint the values simply wait in the fields.
    if (!mConstraint)
        return;
    // Sorted first, so limits of 30 and -10 still mean -10 to 30 degrees.
    if (mUseLimits)
        mConstraint->setLimit(std::min(mLimits.min, mLimits.max) * Mathf::Deg2Rad,
                              std::max(mLimits.min, mLimits.max) * Mathf::Deg2Rad);
    else
        mConstraint->setLimit(1.0f, -1.0f); // lower above upper: free
    // Bullet takes a maximum impulse per step, hence force times step: 10 at 0.02 s gives 0.2.
    mConstraint->enableAngularMotor(mUseMotor, mMotor.targetVelocity * Mathf::Deg2Rad,
                                    std::max(0.0f, mMotor.force) * Time::fixedDeltaTime);
    // A sleeping body would not react to the new settings.
    mConstraint->getRigidBodyA().activate(true);
}

} // namespace engine
