#pragma once

#include "engine/math/Vector2.h"
#include "engine/physics2d/Joint2D.h"

namespace engine {

// Pulls a point of the body (`anchor`, local) towards a world `target` with a damped spring
// limited by `maxForce` (Box2D's mouse joint, which also damps the body's spin by 2% a step).
// A frequency of 0 means the stiffest spring the step can resolve.
class TargetJoint2D final : public Joint2D
{
public:
    Vector2 anchor() const { return mAnchor; }
    void SetAnchor(Vector2 value);
    Vector2 target() const { return mTarget; }
    void SetTarget(Vector2 value);
    float maxForce() const { return mMaxForce; }
    void SetMaxForce(float value);
    float dampingRatio() const { return mDampingRatio; }
    void SetDampingRatio(float value);
    float frequency() const { return mFrequency; }
    void SetFrequency(float value);
    // When set, the target is put where the body's anchor is whenever the joint is built, so a
    // body made at any place stays there until its target is moved.
    bool autoConfigureTarget() const { return mAutoConfigureTarget; }
    void SetAutoConfigureTarget(bool value) { mAutoConfigureTarget = value; }

    // The frequency used for "0": stiff enough to close almost all of the gap every 0.02 s step.
    static constexpr float kStiffestFrequency = 1000.0f;

protected:
    b2Joint* CreateJoint(b2World& world, b2Body& self, b2Body& other) override;
    void BeforeStep(b2Joint& joint) override;
    bool UsesGroundOnly() const override { return true; }

private:
    Vector2 mAnchor;
    Vector2 mTarget;
    float mMaxForce = 1000.0f;
    float mDampingRatio = 1.0f;
    float mFrequency = 5.0f;
    bool mAutoConfigureTarget = false;
};

} // namespace engine
