#pragma once

#include "engine/core/IdTable.h"
#include "engine/core/RuntimeSystem.h"
#include "engine/math/Vector2.h"
#include "engine/physics2d/RaycastHit2D.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class b2Body;
class b2World;

namespace engine {

class Collider2D;
class ContactTracker2D;
class Joint2D;
class Rigidbody2D;

// The 2D physics world of the current runtime (Box2D underneath), stepped once per fixed
// step after the 3D world. Each step: pending component changes are applied, bodies whose
// transforms were moved follow them, Box2D steps (8 velocity / 3 position iterations), poses
// are written back to the transforms, then contact messages go out. Scripts never run inside
// Box2D's step, so they may create, destroy or change anything from a message. A world without
// bodies and joints is idle (shapes of their own are static, and static shapes never meet):
// Box2D steps it only when some shape was made or moved, so its broadphase is kept as before.
class PhysicsWorld2D final : public RuntimeSystem
{
public:
    static constexpr int kOrder = 110;
    static constexpr int kLayerCount = 32;

    PhysicsWorld2D();
    ~PhysicsWorld2D() override;

    // The current runtime's world, created on first use.
    static PhysicsWorld2D& Get();

    int order() const override { return kOrder; }
    void OnFixedStep(float fixedDeltaTime) override { Simulate(fixedDeltaTime); }

    // One full physics step as the runtime runs it.
    void Simulate(float dt);
    // Applies pending attachments, shape rebuilds, mass changes and joints; queries call it.
    void Sync();
    // The engine world, for measuring a bare step against Simulate.
    b2World& engine() { return *mWorld; }

    Vector2 gravity() const;
    void SetGravity(Vector2 value);
    bool queriesHitTriggers = true;
    bool queriesStartInColliders = true;

    void IgnoreLayerCollision(int a, int b, bool ignore);
    bool GetIgnoreLayerCollision(int a, int b) const;
    bool LayersCollide(int a, int b) const;

    // Hits sorted by distance, one per collider; colliders containing the origin come first
    // (fraction 0). A zero direction or distance probes the origin only.
    std::vector<RaycastHit2D> RaycastAll(Vector2 origin, Vector2 direction, float distance, int layerMask);
    // In creation order of the colliders.
    std::vector<Collider2D*> OverlapPointAll(Vector2 point, int layerMask);

    // A hash of every body's position, angle and velocities, in creation order.
    uint64_t StateHash() const;

    // ---- used by the components ------------------------------------------------------------
    void AddBody(Rigidbody2D& body);
    void RemoveBody(Rigidbody2D& body);
    void AddCollider(Collider2D& collider);
    void RemoveCollider(Collider2D& collider);
    void MarkShapeDirty(Collider2D& collider);
    // From the transforms a collider watches: it is rebuilt (and, given another parent,
    // placed again) before the next step.
    void ColliderMoved(Collider2D& collider, bool reparented);
    void MarkMassDirty(Rigidbody2D& body);
    void AddJoint(Joint2D& joint);
    void RemoveJoint(Joint2D& joint);
    Collider2D* ColliderById(uint32_t id) const { return mColliders.Get(id); }
    // Table slots a step walks (live entries and those removed since the last step).
    size_t TableSlots() const { return mBodies.slots() + mColliders.slots() + mJoints.slots(); }

private:
    struct Hooks;

    Rigidbody2D* FindBodyFor(const Collider2D& collider) const;
    void Attach(Collider2D& collider, Rigidbody2D* body);
    void Detach(Collider2D& collider);
    void BuildFixtures(Collider2D& collider);
    void DestroyFixtures(Collider2D& collider);
    void SyncJoints();
    void FollowTransforms(float dt);
    void WriteBack();
    void Refilter(Collider2D& collider);
    void WatchChain(Collider2D& collider);
    uint64_t RelativeStamp(const Collider2D& collider) const;

    std::unique_ptr<b2World> mWorld;
    std::unique_ptr<Hooks> mHooks;
    std::unique_ptr<ContactTracker2D> mTracker;
    b2Body* mGround = nullptr; // fixed end of target joints and unconnected hinges

    IdTable<Rigidbody2D*> mBodies;
    IdTable<Collider2D*> mColliders;
    IdTable<Joint2D*> mJoints;
    std::vector<uint32_t> mShapeDirty;
    std::vector<uint32_t> mMassDirty;
    std::vector<uint32_t> mPendingAttach;
    std::vector<uint32_t> mMoved; // colliders whose watched transforms changed
    bool mAttachDirty = false;
    bool mSyncing = false;
    bool mShapesMoved = false;                   // shapes made or moved since Box2D last stepped
    std::array<uint32_t, kLayerCount> mIgnore{}; // bit b of mIgnore[a]: layers a and b do not meet
};

} // namespace engine
