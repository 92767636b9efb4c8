#pragma once

#include "engine/core/Component.h"
#include "engine/math/Vector2.h"

#include <cstdint>
#include <optional>

class b2Body;

namespace engine {

class PhysicsWorld2D;

enum class RigidbodyType2D { Dynamic = 0, Kinematic = 1, Static = 2 };
enum class ForceMode2D { Force = 0, Impulse = 1 };

// Bit flags of Rigidbody2D::constraints.
struct RigidbodyConstraints2D
{
    static constexpr int None = 0;
    static constexpr int FreezePositionX = 1;
    static constexpr int FreezePositionY = 2;
    static constexpr int FreezePosition = 3;
    static constexpr int FreezeRotation = 4;
    static constexpr int FreezeAll = 7;
};

// A 2D body on Box2D. Every setting can be made before the body joins the world and is kept
// across deactivation. The body follows its transform: moving the transform teleports a
// dynamic body and drives a kinematic one there through its velocity, so it pushes what it
// meets. Angles are degrees, angular velocity degrees per second.
//
// Mass: with useAutoMass the colliders' density x area decides; otherwise `mass` is spread over
// the colliders by area. A centre of mass set here is kept (re-applied after Box2D
// recomputes mass data on collider or type changes) until ResetCenterOfMass.
class Rigidbody2D final : public Component
{
public:
    ~Rigidbody2D() override;

    RigidbodyType2D bodyType() const { return mBodyType; }
    void SetBodyType(RigidbodyType2D value);
    bool isKinematic() const { return mBodyType == RigidbodyType2D::Kinematic; }
    void SetIsKinematic(bool value) { SetBodyType(value ? RigidbodyType2D::Kinematic : RigidbodyType2D::Dynamic); }

    float mass() const;
    void SetMass(float value);
    bool useAutoMass() const { return mUseAutoMass; }
    void SetUseAutoMass(bool value);
    // Local space, relative to the body's transform.
    Vector2 centerOfMass() const;
    void SetCenterOfMass(Vector2 value);
    void ResetCenterOfMass();
    Vector2 worldCenterOfMass() const;
    float inertia() const;

    float gravityScale() const { return mGravityScale; }
    void SetGravityScale(float value);
    float drag() const { return mDrag; }
    void SetDrag(float value);
    float angularDrag() const { return mAngularDrag; }
    void SetAngularDrag(float value);
    int constraints() const { return mConstraints; }
    void SetConstraints(int value);
    bool freezeRotation() const { return (mConstraints & RigidbodyConstraints2D::FreezeRotation) != 0; }
    void SetFreezeRotation(bool value);
    // Continuous collision against other moving bodies too (Box2D "bullet").
    bool isBullet() const { return mBullet; }
    void SetIsBullet(bool value);

    Vector2 velocity() const;
    void SetVelocity(Vector2 value);
    float angularVelocity() const;
    void SetAngularVelocity(float degreesPerSecond);

    Vector2 position() const;
    void SetPosition(Vector2 value);
    float rotation() const;
    void SetRotation(float degrees);
    // Moves there during the next step, sweeping (and pushing) on the way.
    void MovePosition(Vector2 value);
    void MoveRotation(float degrees);

    void AddForce(Vector2 force, ForceMode2D mode = ForceMode2D::Force);
    void AddTorque(float torque, ForceMode2D mode = ForceMode2D::Force);
    void AddForceAtPosition(Vector2 force, Vector2 worldPoint, ForceMode2D mode = ForceMode2D::Force);

    bool IsSleeping() const;
    bool IsAwake() const { return !IsSleeping(); }
    void WakeUp();
    void Sleep();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld2D;
    void ApplyMassData();

    RigidbodyType2D mBodyType = RigidbodyType2D::Dynamic;
    float mMass = 1.0f;
    bool mUseAutoMass = false;
    std::optional<Vector2> mCustomCenter;
    float mGravityScale = 1.0f;
    float mDrag = 0.0f;
    float mAngularDrag = 0.05f;
    int mConstraints = 0;
    bool mBullet = false;
    Vector2 mVelocity;
    float mAngularVelocity = 0.0f;

    PhysicsWorld2D* mWorld = nullptr;
    uint32_t mId = 0;
    b2Body* mBody = nullptr;
    uint64_t mPoseStamp = 0;
    std::optional<Vector2> mMoveTarget;
    std::optional<float> mRotateTarget;
    bool mRestoreVelocity = false;
    Vector2 mSavedVelocity;
    float mSavedAngular = 0.0f;
    Vector2 mFrozenPosition;
};

} // namespace engine
