/*
 * Ties one point of a body to a world target through a Box2D mouse joint. Most setters only store
 * a value, and BeforeStep copies force limit, spring and target into the live joint, so those
 * changes need no rebuild. The anchor is fixed when the joint is created, so changing it marks the
 * joint dirty instead.
 */
#include "engine/physics2d/TargetJoint2D.h"

#include "engine/services/Log.h"

#include <box2d/box2d.h>

namespace engine {

namespace {
bool Finite(Vector2 v)
{
    return std::isfinite(v.x) && std::isfinite(v.y);
}
} // namespace

void TargetJoint2D::SetAnchor(Vector2 value)
{
    if (!Finite(value))
        return;
    mAnchor = value;
    MarkJointDirty();
}

void TargetJoint2D::SetTarget(Vector2 value)
{
    if (!Finite(value)) {
        Debug::LogWarningf("TargetJoint2D on '{}': target is not finite, ignored", name());
        return;
    }
    mTarget = value;
}

void TargetJoint2D::SetMaxForce(float value)
{
    if (std::isfinite(value))
        mMaxForce = std::max(0.0f, value);
}

void TargetJoint2D::SetDampingRatio(float value)
{
    if (std::isfinite(value))
        mDampingRatio = std::max(0.0f, value);
}

void TargetJoint2D::SetFrequency(float value)
{
    if (std::isfinite(value))
        mFrequency = std::max(0.0f, value);
}

b2Joint* TargetJoint2D::CreateJoint(b2World& world, b2Body& self, b2Body& other)
{
    b2MouseJointDef def;
    def.bodyA = &other;
    def.bodyB = &self;
    // The body-local anchor is fixed from the initial target, so start it at the anchor.
    def.target = self.GetWorldPoint({mAnchor.x, mAnchor.y});
    // With this off, mTarget keeps its value and BeforeStep starts pulling the anchor from here
    // towards it.
    if (mAutoConfigureTarget)
        mTarget = {def.target.x, def.target.y};
    def.maxForce = mMaxForce;
    def.collideConnected = true;
    auto* joint = world.CreateJoint(&def);
    self.SetAwake(true);
    return joint;
}

void TargetJoint2D::BeforeStep(b2Joint& joint)
{
    auto& mouse = static_cast<b2MouseJoint&>(joint);
    const float hz = mFrequency > 0.0f ? mFrequency : kStiffestFrequency;
    float stiffness = 0.0f, damping = 0.0f;
    // Stiffness and damping depend on the masses of both bodies as well as on the settings, so
    // they are worked out afresh on each call.
    b2LinearStiffness(stiffness, damping, hz, mDampingRatio, joint.GetBodyA(), joint.GetBodyB());
    mouse.SetStiffness(stiffness);
    mouse.SetDamping(damping);
    mouse.SetMaxForce(mMaxForce);
    mouse.SetTarget({mTarget.x, mTarget.y});
}

} // namespace engine
