#pragma once

#include "engine/core/Component.h"
#include "engine/math/Quaternion.h"

#include <cstdint>
#include <optional>

namespace engine {

class PhysicsWorld3D;
struct PhysicsObject3D;

enum class ForceMode { Force = 0, Impulse = 1, VelocityChange = 2, Acceleration = 5 };

// Bit flags of Rigidbody::constraints; 56 (FreezePositionZ | FreezeRotationX | FreezeRotationY)
// keeps a body in the x-y plane turning about z only.
struct RigidbodyConstraints
{
    static constexpr int None = 0;
    static constexpr int FreezePositionX = 2;
    static constexpr int FreezePositionY = 4;
    static constexpr int FreezePositionZ = 8;
    static constexpr int FreezeRotationX = 16;
    static constexpr int FreezeRotationY = 32;
    static constexpr int FreezeRotationZ = 64;
    static constexpr int FreezePosition = 14;
    static constexpr int FreezeRotation = 112;
    static constexpr int FreezeAll = 126;
};

// A 3D body on Bullet: one compound of every collider on its object and its children,
// colliders added one by one included. Settings can be made before the body joins the world
// and are kept across deactivation. The body follows its transform (a moved transform
// teleports a dynamic body; a kinematic one sweeps there and pushes what it meets).
// A sleeping body reads exactly zero velocity. Angular velocity is in radians per second.
class Rigidbody final : public Component
{
public:
    ~Rigidbody() override;

    float mass() const { return mMass; }
    void SetMass(float value);
    bool useGravity() const { return mUseGravity; }
    void SetUseGravity(bool value);
    bool isKinematic() const { return mIsKinematic; }
    void SetIsKinematic(bool value);
    int constraints() const { return mConstraints; }
    void SetConstraints(int value);
    float drag() const { return mDrag; }
    void SetDrag(float value);
    float angularDrag() const { return mAngularDrag; }
    void SetAngularDrag(float value);
    float maxAngularVelocity() const { return mMaxAngularVelocity; }
    void SetMaxAngularVelocity(float value);

    // Local to the body's transform. Worked out from the colliders (by volume) until set.
    Vector3 centerOfMass() const;
    void SetCenterOfMass(Vector3 value);
    void ResetCenterOfMass();
    Vector3 worldCenterOfMass() const;
    Vector3 inertiaTensor() const;

    Vector3 velocity() const;
    void SetVelocity(Vector3 value);
    Vector3 angularVelocity() const;
    void SetAngularVelocity(Vector3 value);

    Vector3 position() const;
    void SetPosition(Vector3 value);
    Quaternion rotation() const;
    void SetRotation(Quaternion value);
    void MovePosition(Vector3 value);
    void MoveRotation(Quaternion value);

    void AddForce(Vector3 force, ForceMode mode = ForceMode::Force);
    void AddTorque(Vector3 torque, ForceMode mode = ForceMode::Force);

    bool IsSleeping() const;
    void WakeUp();
    void Sleep();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld3D;
    friend class ContactTracker3D;

    float mMass = 1.0f;
    bool mUseGravity = true;
    bool mIsKinematic = false;
    int mConstraints = 0;
    float mDrag = 0.0f;
    float mAngularDrag = 0.05f;
    float mMaxAngularVelocity = 50.0f;
    std::optional<Vector3> mCustomCenter;
    Vector3 mVelocity;
    Vector3 mAngularVelocity;

    PhysicsWorld3D* mWorld = nullptr;
    uint32_t mId = 0;
    PhysicsObject3D* mObject = nullptr;
    uint64_t mPoseStamp = 0;
    std::optional<Vector3> mMoveTarget;
    std::optional<Quaternion> mRotateTarget;
    int mStillSteps = 0;
};

} // namespace engine
