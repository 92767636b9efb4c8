#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/WatchedChain.h"
#include "engine/math/Vector3.h"
#include "engine/physics3d/PhysicMaterial.h"

#include <cstdint>

namespace engine {

class PhysicsWorld3D;
class Rigidbody;
struct PhysicsObject3D;

// A collider's shape in its own local space, before its transform's scale.
struct ColliderShape
{
    enum class Kind { Box, Sphere, Capsule };
    Kind kind = Kind::Box;
    Vector3 center;
    Vector3 size = Vector3::one(); // box
    float radius = 0.5f;           // sphere, capsule
    float height = 2.0f;           // capsule, both round ends included
    int direction = 1;             // capsule axis: 0 x, 1 y, 2 z
};

// Base of the 3D colliders. A collider belongs to the nearest Rigidbody on its object or a
// parent (many colliders make one compound body); without one it is static and follows its
// transform. Unlike 2D, leaving the world (disable, deactivate, destroy) sends no Exit.
class Collider : public Behaviour, private TransformWatcher
{
public:
    ~Collider() override;

    bool isTrigger() const { return mIsTrigger; }
    void SetIsTrigger(bool value);
    Vector3 center() const { return mCenter; }
    void SetCenter(Vector3 value);
    const PhysicMaterial& sharedMaterial() const { return mMaterial; }
    void SetSharedMaterial(const PhysicMaterial& value);
    Rigidbody* attachedRigidbody() const;

    virtual ColliderShape Shape() const = 0;

protected:
    void OnEnable() override;
    void OnDisable() override;
    // Subclasses call this when their geometry changes; rebuilt before the next step.
    void MarkShapeDirty();

private:
    friend class PhysicsWorld3D;
    friend class ContactTracker3D;

    void OnTransformChanged(Transform& transform, bool reparented) override;

    bool mIsTrigger = false;
    Vector3 mCenter;
    PhysicMaterial mMaterial;

    PhysicsWorld3D* mWorld = nullptr;
    uint32_t mId = 0;
    PhysicsObject3D* mObject = nullptr;
    int mChildIndex = -1;
    Rigidbody* mRigidbody = nullptr;
    uint64_t mPoseStamp = 0;
    WatchedChain mChain;     // its own transform up to its body's (or the root)
    bool mPoseDirty = false; // waits in the world's list of moved colliders
};

} // namespace engine
