#pragma once

#include "engine/core/IdTable.h"
#include "engine/core/RuntimeSystem.h"
#include "engine/math/Vector3.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class btCollisionShape;
class btDiscreteDynamicsWorld;
class btTransform;

namespace engine {

class Collider;
class ContactTracker3D;
class HingeJoint;
class Rigidbody;
struct PhysicsObject3D;
struct RaycastHit;

// The 3D physics world of the current runtime (Bullet underneath), stepped once per fixed
// step before the 2D world. Each step: pending component changes are applied, bodies whose
// transforms were moved follow them, Bullet steps once, poses are written back, then contact
// and trigger messages go out. Scripts never run inside Bullet's step.
//
// Pairs follow the engine's table: collision messages need a dynamic body on one side;
// trigger messages need a rigidbody (kinematic counts) on one side; static-static pairs
// meet never. Friction and bounciness combine per collider pair (compound children each
// keep their own material).
class PhysicsWorld3D final : public RuntimeSystem
{
public:
    static constexpr int kOrder = 100;
    static constexpr int kLayerCount = 32;

    PhysicsWorld3D();
    ~PhysicsWorld3D() override;

    static PhysicsWorld3D& Get();
    // Builds the Bullet pieces of the next world now. Their pools are megabytes that take
    // milliseconds to fault in; made at start-up, the world's first use mid-play (a press,
    // the first collider) costs nothing. A prepared world starts exactly as a fresh one.
    static void Prepare();

    int order() const override { return kOrder; }
    void OnFixedStep(float fixedDeltaTime) override { Simulate(fixedDeltaTime); }

    void Simulate(float dt);
    void Sync();
    btDiscreteDynamicsWorld& engine() { return *mDynamics; }

    Vector3 gravity() const { return mGravity; }
    void SetGravity(Vector3 value);
    bool queriesHitTriggers = true;

    void IgnoreLayerCollision(int a, int b, bool ignore);
    bool GetIgnoreLayerCollision(int a, int b) const;
    bool LayersCollide(int a, int b) const;

    bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance, int layerMask);

    uint64_t StateHash() const;
    // Collider pairs touching after the last step.
    size_t TouchingPairs() const;

    // ---- used by the components ------------------------------------------------------------
    void AddBody(Rigidbody& body);
    void RemoveBody(Rigidbody& body);
    void AddCollider(Collider& collider);
    void RemoveCollider(Collider& collider);
    void MarkShapeDirty(Collider& collider);
    void MarkAttachDirty() { mAttachDirty = true; }
    // From the transforms a collider watches: it is rebuilt (and, given another parent,
    // placed again) before the next step.
    void ColliderMoved(Collider& collider, bool reparented);
    void MarkMassDirty(Rigidbody& body);
    // Re-adds the body so Bullet re-sorts it (kinematic switch, gravity, layers).
    void RefreshBody(Rigidbody& body);
    void AddJoint(HingeJoint& joint);
    void RemoveJoint(HingeJoint& joint);
    Collider* ColliderById(uint32_t id) const { return mColliders.Get(id); }
    // Table slots a step walks (live entries and those removed since the last step).
    size_t TableSlots() const { return mBodies.slots() + mColliders.slots() + mJoints.slots() + mObjects.slots(); }

private:
    struct Engine;
    static std::unique_ptr<Engine>& PreparedEngine();

    Rigidbody* FindBodyFor(const Collider& collider) const;
    PhysicsObject3D& NewObject();
    void DeleteObject(PhysicsObject3D* object);
    void Attach(Collider& collider, Rigidbody* body);
    void Detach(Collider& collider);
    void AddChild(PhysicsObject3D& object, Collider& collider);
    void RemoveChild(PhysicsObject3D& object, Collider& collider);
    void SetLoneShape(PhysicsObject3D& object, Collider& collider, const btTransform& local,
                      std::unique_ptr<btCollisionShape> shape);
    void UpdateMass(PhysicsObject3D& object);
    void ConfigureBody(Rigidbody& body);
    void AddToWorld(PhysicsObject3D& object);
    void RemoveFromWorld(PhysicsObject3D& object);
    void SyncJoints();
    void FollowTransforms(float dt);
    void WriteBack();
    void PlaceTrigger(PhysicsObject3D& object);
    void PlaceTriggers();
    bool AnyAwake() const;
    void RelayerObjects();
    void FollowMovedColliders();
    void WatchChain(Collider& collider);
    void UnwatchChain(Collider& collider);
    uint64_t RelativeStamp(const Collider& collider) const;

    std::unique_ptr<Engine> mEngine;
    btDiscreteDynamicsWorld* mDynamics = nullptr;
    std::unique_ptr<ContactTracker3D> mTracker;
    Vector3 mGravity{0.0f, -9.81f, 0.0f};

    IdTable<Rigidbody*> mBodies;
    IdTable<Collider*> mColliders;
    IdTable<HingeJoint*> mJoints;
    IdTable<std::unique_ptr<PhysicsObject3D>> mObjects;
    std::vector<uint32_t> mShapeDirty;
    std::vector<uint32_t> mPendingAttach;
    std::vector<uint32_t> mMoved; // colliders whose watched transforms changed
    bool mAttachDirty = false;
    bool mSyncing = false;
    // Counts what can change the contacts besides Bullet's own step: objects joining or leaving
    // the world, colliders added or removed.
    uint64_t mContactStamp = 0;
    uint64_t mCollectedStamp = ~0ull;
    size_t mRidingTriggers = 0; // trigger objects that ride a body
    float mLastDt = 0.02f;
    std::array<uint32_t, kLayerCount> mIgnore{};
};

} // namespace engine
