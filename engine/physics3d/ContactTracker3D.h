#pragma once

#include "engine/core/Ref.h"
#include "engine/core/ScriptLookup.h"
#include "engine/math/Vector3.h"

#include <cstdint>
#include <initializer_list>
#include <vector>

class btCollisionDispatcher;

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
    void DropCollider(uint32_t id);
    void Dispatch();
    size_t touchingPairs() const { return mTouching.size(); }

private:
    struct PairData
    {
        Vector3 relativeVelocity; // high id's side minus low id's side
        std::vector<Vector3> points;
        std::vector<Vector3> normals; // from the high id's collider towards the low id's
        std::vector<float> separations;
    };
    struct Touch
    {
        uint64_t key = 0;
        bool trigger = false;
        bool awake = false;
        bool touching = false;
        PairData data;
    };
    enum class Kind { Enter, Stay, Exit };
    struct Event
    {
        Kind kind;
        bool trigger;
        Ref<Collider> low;
        Ref<Collider> high;
        PairData data;
    };

    std::vector<Ref<MonoBehaviour>> ScriptsOn(std::initializer_list<GameObject*> objects);
    void Deliver(const Event& event);
    void DeliverCollision(const Event& event, Collider& self, Collider& other, bool selfIsLow);
    void DeliverTrigger(const Event& event, Collider& self, Collider& other);

    PhysicsWorld3D& mWorld;
    std::vector<Touch> mTouching; // sorted by key
    std::vector<Event> mEvents;
    ScriptLookup mScripts;
    bool mDispatching = false;
};

} // namespace engine
