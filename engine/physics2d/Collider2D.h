#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/WatchedChain.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/physics2d/PhysicsMaterial2D.h"

#include <cstdint>
#include <vector>

class b2Body;
class b2Fixture;

namespace engine {

class PhysicsWorld2D;
class Rigidbody2D;
class ShapeSink2D;

// Base of the 2D colliders. A collider joins the nearest Rigidbody2D on its object or a
// parent; without one it is static, on a body of its own that follows its transform.
// Disabling, deactivating or destroying a touching collider sends the Exit messages at once.
class Collider2D : public Behaviour, private TransformWatcher
{
public:
    ~Collider2D() override;

    bool isTrigger() const { return mIsTrigger; }
    void SetIsTrigger(bool value);
    Vector2 offset() const { return mOffset; }
    void SetOffset(Vector2 value);
    // Used for the body's mass when it uses auto mass, and for how mass spreads otherwise.
    float density() const { return mDensity; }
    void SetDensity(float value);
    const PhysicsMaterial2D& sharedMaterial() const { return mMaterial; }
    void SetSharedMaterial(const PhysicsMaterial2D& value);

    // The body this collider is simulated with, or null for a static collider.
    Rigidbody2D* attachedRigidbody() const;
    // True when the world point lies inside one of this collider's shapes (edges never contain one).
    bool OverlapPoint(Vector2 point) const;

    // Describes the collider's shapes in its local space.
    virtual void BuildShapes(ShapeSink2D& sink) const = 0;

protected:
    void OnEnable() override;
    void OnDisable() override;
    // Subclasses call this whenever their geometry changes; the shapes are rebuilt before
    // the next step or query.
    void MarkShapeDirty();

private:
    friend class PhysicsWorld2D;
    friend class ContactTracker2D;

    void OnTransformChanged(Transform& transform, bool reparented) override;

    bool mIsTrigger = false;
    Vector2 mOffset;
    float mDensity = 1.0f;
    PhysicsMaterial2D mMaterial;

    PhysicsWorld2D* mWorld = nullptr;
    uint32_t mId = 0;
    b2Body* mBody = nullptr;
    bool mOwnsBody = false;
    Rigidbody2D* mRigidbody = nullptr;
    std::vector<b2Fixture*> mFixtures;
    uint64_t mPoseStamp = 0;
    Vector3 mBuiltScale{1.0f, 1.0f, 1.0f}; // the lossy scale the fixtures were built at
    WatchedChain mChain;                   // its own transform up to its body's (or the root)
    bool mPoseDirty = false;               // waits in the world's list of moved colliders
    int mLayer = 0;
    bool mWarnedDropped = false;
};

} // namespace engine
