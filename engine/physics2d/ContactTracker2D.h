#pragma once

#include "engine/core/Ref.h"
#include "engine/core/ScriptLookup.h"
#include "engine/physics2d/Collision2D.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

class b2Contact;
class b2World;

namespace engine {

class Collider2D;
class PhysicsWorld2D;

// Per collider pair bookkeeping of touches and the messages they cause. Box2D's own contacts
// are per fixture (a decomposed polygon touches with several), so touches are folded into
// collider pairs after each step: Enter when a pair starts touching, Stay while it touches and
// a body is awake, Exit when it stops or a collider leaves the world. Messages go out after
// the step, in pair order, to every script on each collider's object and on its body's object.
class ContactTracker2D
{
public:
    explicit ContactTracker2D(PhysicsWorld2D& world) : mWorld(world) {}

    // From Box2D's BeginContact, inside the step: keeps the velocities before the solver
    // separated the shapes, for the Enter message.
    void RecordBegin(b2Contact& contact);
    // After the step: compares the touching pairs with the previous step's.
    void Collect(b2World& world);
    // The collider leaves the world: Exit for each of its pairs, sent at once (or right after
    // the message being delivered).
    void DropCollider(const Collider2D& collider);
    void Dispatch();
    // No pair touching and no message waiting.
    bool idle() const { return mTouching.empty() && mEvents.empty(); }

private:
    struct PairData
    {
        Vector2 relativeVelocity; // high id's side minus low id's side
        Vector2 normal;           // from the low id's collider towards the high id's
        std::vector<Vector2> points;
        std::vector<float> separations;
    };
    struct Touch
    {
        uint64_t key = 0;
        bool trigger = false;
        PairData data;
    };
    enum class Kind { Enter, Stay, Exit };
    struct Event
    {
        Kind kind;
        bool trigger;
        Ref<Collider2D> low;
        Ref<Collider2D> high;
        PairData data;
    };

    PairData Describe(b2Contact& contact, bool lowIsA) const;
    void Deliver(const Event& event);
    void DeliverSide(const Event& event, Collider2D& self, Collider2D& other, bool selfIsLow);

    PhysicsWorld2D& mWorld;
    std::vector<Touch> mTouching; // sorted by key
    std::unordered_map<uint64_t, PairData> mBegun;
    std::vector<Event> mEvents;
    ScriptLookup mScripts;
    bool mDispatching = false;
};

} // namespace engine
