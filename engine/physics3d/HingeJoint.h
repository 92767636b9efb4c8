#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

#include <cstdint>
#include <memory>

class btHingeConstraint;

namespace engine {

class PhysicsWorld3D;
class Rigidbody;

struct JointLimits
{
    float min = 0.0f; // degrees
    float max = 0.0f;
};

struct JointMotor
{
    float targetVelocity = 0.0f; // degrees per second
    float force = 0.0f;
};

// Lets the body turn about `axis` through `anchor` (both local to the body's transform),
// relative to `connectedBody` or to the world when there is none. The two bodies do not
// collide with each other. Rebuilt when either end changes.
class HingeJoint final : public Component
{
public:
    HingeJoint();
    ~HingeJoint() override;

    Rigidbody* connectedBody() const;
    void SetConnectedBody(Rigidbody* body);
    Vector3 anchor() const { return mAnchor; }
    void SetAnchor(Vector3 value);
    Vector3 axis() const { return mAxis; }
    void SetAxis(Vector3 value);
    bool useLimits() const { return mUseLimits; }
    void SetUseLimits(bool value);
    JointLimits limits() const { return mLimits; }
    void SetLimits(JointLimits value);
    bool useMotor() const { return mUseMotor; }
    void SetUseMotor(bool value);
    JointMotor motor() const { return mMotor; }
    void SetMotor(JointMotor value);
    // Degrees turned since the joint was built.
    float angle() const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld3D;
    void ApplySettings();

    Ref<Rigidbody> mConnectedBody;
    Vector3 mAnchor;
    Vector3 mAxis{1.0f, 0.0f, 0.0f};
    bool mUseLimits = false;
    JointLimits mLimits;
    bool mUseMotor = false;
    JointMotor mMotor;

    PhysicsWorld3D* mWorld = nullptr;
    uint32_t mId = 0;
    std::unique_ptr<btHingeConstraint> mConstraint;
    Rigidbody* mBodyA = nullptr;
    Rigidbody* mBodyB = nullptr;
    bool mDirty = false;
};

} // namespace engine
