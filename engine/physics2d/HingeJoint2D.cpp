/*
 * Ties two bodies together at a shared point with a Box2D revolute joint. The anchors and the
 * angle reference are fixed when the joint is created, so their setters mark it for rebuilding;
 * limits and motor are just stored, because BeforeStep hands them to the live joint before each
 * step. Angles change sign on the way in and out.
 */
#include "engine/physics2d/HingeJoint2D.h"

#include "engine/math/Mathf.h"

#include <box2d/box2d.h>

namespace engine {

void HingeJoint2D::SetAnchor(Vector2 value)
{
    mAnchor = value;
    MarkJointDirty();
}

void HingeJoint2D::SetConnectedAnchor(Vector2 value)
{
    // Auto-configuring has to go off here, or CreateJoint would overwrite the value just given.
    mConnectedAnchor = value;
    mAutoConfigure = false;
    MarkJointDirty();
}

void HingeJoint2D::SetAutoConfigureConnectedAnchor(bool value)
{
    mAutoConfigure = value;
    MarkJointDirty();
}

void HingeJoint2D::SetUseLimits(bool value)
{
    mUseLimits = value;
}
void HingeJoint2D::SetLimits(JointAngleLimits2D value)
{
    mLimits = value;
}
void HingeJoint2D::SetUseMotor(bool value)
{
    mUseMotor = value;
}
void HingeJoint2D::SetMotor(JointMotor2D value)
{
    mMotor = value;
}

float HingeJoint2D::jointAngle() const
{
    if (!engineJoint())
        return 0.0f;
    return -static_cast<b2RevoluteJoint*>(engineJoint())->GetJointAngle() * Mathf::Rad2Deg;
}

b2Joint* HingeJoint2D::CreateJoint(b2World& world, b2Body& self, b2Body& other)
{
    b2RevoluteJointDef def;
    const b2Vec2 worldAnchor = self.GetWorldPoint({mAnchor.x, mAnchor.y});
    def.bodyA = &self;
    def.bodyB = &other;
    def.localAnchorA = {mAnchor.x, mAnchor.y};
    if (mAutoConfigure) {
        // Picks the point of the other body that lies under this body's anchor right now, so the
        // new joint starts with no error to correct.
        def.localAnchorB = other.GetLocalPoint(worldAnchor);
        mConnectedAnchor = other.GetType() == b2_staticBody && connectedBody() == nullptr
                               ? Vector2{worldAnchor.x, worldAnchor.y}
                               : Vector2{def.localAnchorB.x, def.localAnchorB.y};
    } else {
        def.localAnchorB = connectedBody() ? b2Vec2{mConnectedAnchor.x, mConnectedAnchor.y}
                                           : other.GetLocalPoint({mConnectedAnchor.x, mConnectedAnchor.y});
    }
    // Makes the present relative angle count as zero, so a rebuild also restarts jointAngle from
    // 0.
    def.referenceAngle = other.GetAngle() - self.GetAngle();
    def.collideConnected = enableCollision();
    return world.CreateJoint(&def);
}

void HingeJoint2D::BeforeStep(b2Joint& joint)
{
    auto& hinge = static_cast<b2RevoluteJoint&>(joint);
    // Box2D measures B relative to A; the hinge reports its own body relative to the other.
    hinge.EnableLimit(mUseLimits);
    // Negating swaps the two ends: limits of -30 and 90 degrees become a lower bound of -90 and an
    // upper bound of 30, in radians.
    if (mUseLimits)
        hinge.SetLimits(-std::max(mLimits.min, mLimits.max) * Mathf::Deg2Rad,
                        -std::min(mLimits.min, mLimits.max) * Mathf::Deg2Rad);
    hinge.EnableMotor(mUseMotor);
    if (mUseMotor) {
        hinge.SetMotorSpeed(-mMotor.motorSpeed * Mathf::Deg2Rad);
        hinge.SetMaxMotorTorque(std::max(0.0f, mMotor.maxMotorTorque));
    }
}

} // namespace engine
