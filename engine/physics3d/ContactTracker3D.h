#pragma once

#include "engine/core/Ref.h"
#include "engine/core/ScriptLookup.h"
#include "engine/math/Vector3.h"
#include "engine/physics3d/Collision.h"

#include <cstdint>
#include <initializer_list>
#include <vector>

class btCollisionDispatcher;
class btCollisionObject;
class btVector3;

namespace engine {

class Collider;
class PhysicsWorld3D;

// Per collider pair bookkeeping of 3D touches. After each step the touching points of every
// manifold (distance <= 0) are folded into collider pairs (a compound touches through one
// manifold per child) and compared with the previous step: Enter, Stay (while an object of the
// pair is awake), Exit. A collider leaving the world drops its pairs without an Exit.
class ContactTracker3D
{
public:
    explicit ContactTracker3D(PhysicsWorld3D& world) : mWorld(world) {}

    void Collect(btCollisionDispatcher& dispatcher);
    // In place of Collect after a step in which nothing was awake and nothing joined, left or
    // changed shape: Bullet then touched no manifold, so every pair and point is the last
    // step's, no message is due, and only the velocities read before the step are new.
    void KeepStill();
    void DropCollider(uint32_t id);
    void Dispatch();
    size_t touchingPairs() const { return mTouching.size(); }

private:
    // One touching point of a pair, in the pair's frame: the normal points from the high id's
    // collider towards the low id's.
    struct Point
    {
        Vector3 position;
        Vector3 normal;
        float separation = 0.0f;
    };
    // A pair's points are a run of a point buffer; the buffers are kept from step to step, so
    // a resting body's steady stream of contacts costs no allocation.
    struct Touch
    {
        uint64_t key = 0;
        bool trigger = false;
        bool awake = false;
        bool touching = false;
        Vector3 relativeVelocity; // high id's side minus low id's side
        uint32_t first = 0;
        uint32_t count = 0;
        // Where the velocity was read: the first point's manifold bodies and their order.
        const btCollisionObject* a = nullptr;
        const btCollisionObject* b = nullptr;
        bool lowIsA = true;
    };
    enum class Kind { Enter, Stay, Exit };
    struct Event
    {
        Kind kind;
        bool trigger;
        Ref<Collider> low;
        Ref<Collider> high;
        Vector3 relativeVelocity;
        uint32_t first = 0; // into mEventPoints
        uint32_t count = 0;
    };
    struct RawPoint
    {
        uint64_t key;
        bool trigger;
        bool awake;
        bool touching;
        bool lowIsA;
        const btCollisionObject* a; // the pair's velocity is read at the first point only
        const btCollisionObject* b;
        Point point;
    };

    static Vector3 RelativeVelocity(const Touch& touch, const btVector3& at);
    void Deliver(const Event& event);
    void DeliverCollision(const Event& event, Collider& self, Collider& other, bool selfIsLow);
    void DeliverTrigger(const Event& event, Collider& self, Collider& other);

    void AddEvent(Kind kind, const Touch& touch, const std::vector<Point>& points);
    const std::vector<Ref<MonoBehaviour>>& ScriptsOn(std::initializer_list<GameObject*> objects);

    PhysicsWorld3D& mWorld;
    bool mStill = false;          // the last step was a still one
    std::vector<Touch> mTouching; // sorted by key
    std::vector<Point> mTouchingPoints;
    std::vector<Touch> mMerged; // this step's pairs, before they replace mTouching
    std::vector<Point> mMergedPoints;
    std::vector<RawPoint> mRaw;
    // Consecutive raw points of one pair, sorted by pair and then by Bullet's order.
    struct Run
    {
        uint64_t key;
        uint32_t begin;
        uint32_t end;
    };
    std::vector<Run> mRuns;
    std::vector<Event> mEvents;
    std::vector<Point> mEventPoints;
    std::vector<Ref<MonoBehaviour>> mReceiverRefs;
    std::vector<ContactPoint> mContacts; // reused by each collision message
    ScriptLookup mScripts;
    bool mDispatching = false;
};

} // namespace engine
