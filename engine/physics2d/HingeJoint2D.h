#pragma once

#include "engine/math/Vector2.h"
#include "engine/physics2d/Joint2D.h"

namespace engine {

struct JointAngleLimits2D
{
    float min = 0.0f; // degrees
    float max = 359.0f;
};

struct JointMotor2D
{
    float motorSpeed = 0.0f; // degrees per second
    float maxMotorTorque = 10000.0f;
};

// Lets the body turn about `anchor` (local) relative to the connected body, or to a fixed
// world point at `connectedAnchor` when there is none. Limits and motor are optional.
class HingeJoint2D final : public Joint2D
{
public:
    Vector2 anchor() const { return mAnchor; }
    void SetAnchor(Vector2 value);
    // Local to the connected body, or a world point without one. Worked out from `anchor`
    // when autoConfigureConnectedAnchor is on.
    Vector2 connectedAnchor() const { return mConnectedAnchor; }
    void SetConnectedAnchor(Vector2 value);
    bool autoConfigureConnectedAnchor() const { return mAutoConfigure; }
    void SetAutoConfigureConnectedAnchor(bool value);
    bool useLimits() const { return mUseLimits; }
    void SetUseLimits(bool value);
    JointAngleLimits2D limits() const { return mLimits; }
    void SetLimits(JointAngleLimits2D value);
    bool useMotor() const { return mUseMotor; }
    void SetUseMotor(bool value);
    JointMotor2D motor() const { return mMotor; }
    void SetMotor(JointMotor2D value);
    // Degrees, of the body relative to the connected body since the joint was built.
    float jointAngle() const;

protected:
    b2Joint* CreateJoint(b2World& world, b2Body& self, b2Body& other) override;
    void BeforeStep(b2Joint& joint) override;

private:
    Vector2 mAnchor;
    Vector2 mConnectedAnchor;
    bool mAutoConfigure = true;
    bool mUseLimits = false;
    JointAngleLimits2D mLimits;
    bool mUseMotor = false;
    JointMotor2D mMotor;
};

} // namespace engine
