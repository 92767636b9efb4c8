/*
 * Turns Bullet's contact manifolds into Enter, Stay and Exit calls on scripts. Collect groups the
 * points of a step by collider pair, walks the sorted pairs against those of the step before and
 * queues an event for each difference; Dispatch then drains that queue into script hooks. Pairs
 * are stored from the low id's side, so normals and velocities are flipped when the high side is
 * the receiver. Event points are copied and colliders held by Ref, because handlers may destroy
 * objects while the queue is being sent.
 */
#include "engine/physics3d/ContactTracker3D.h"

#include "engine/core/GameObject.h"
#include "engine/core/Hooks.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/physics3d/Collision.h"
#include "engine/physics3d/PhysicsObject3D.h"
#include "engine/physics3d/PhysicsWorld3D.h"
#include "engine/services/Log.h"

#include <algorithm>
#include <exception>
#include <utility>

namespace engine {

namespace {

// Tested only to start a touch: a pair at 0.004 begins touching, and if it then drifts to 0.006 it
// stays a pair for as long as Bullet keeps a point for it.
constexpr float kTouchDistance = 0.005f;

// The same key for both argument orders: ids 7 and 3 give 3 in the upper half and 7 in the lower.
// The cast must come before the shift, since shifting a 32-bit value by 32 is undefined.
uint64_t PairKey(uint32_t a, uint32_t b)
{
    return (static_cast<uint64_t>(std::min(a, b)) << 32) | std::max(a, b);
}
uint32_t Low(uint64_t key)
{
    return static_cast<uint32_t>(key >> 32);
}
uint32_t High(uint64_t key)
{
    return static_cast<uint32_t>(key & 0xffffffffu);
}

Vector3 FromBt(const btVector3& v)
{
    return {v.x(), v.y(), v.z()};
}

// Maps the child index Bullet stores in a contact point to the collider that supplied that shape.
// Null means the point cannot be attributed, and Collect skips it.
Collider* ChildCollider(const btCollisionObject* object, int index)
{
    const auto* slot = static_cast<const PhysicsObject3D*>(object->getUserPointer());
    if (!slot)
        return nullptr;
    // An index outside the list is still unambiguous when the object has a single child; with
    // several children there is no way to choose.
    if (index < 0 || index >= static_cast<int>(slot->children.size()))
        return slot->children.size() == 1 ? slot->children[0] : nullptr;
    return slot->children[static_cast<size_t>(index)];
}

// From the velocities before the step: by the time points touch, the solver has already
// stopped the bodies.
btVector3 VelocityAt(const btCollisionObject* object, const btVector3& point)
{
    const auto* slot = static_cast<const PhysicsObject3D*>(object->getUserPointer());
    // An object without a rigid body counts as standing still.
    if (!slot || !slot->body)
        return {0, 0, 0};
    // Linear velocity plus spin cross the arm from the centre of mass: a spin of (0, 0, 2) at an
    // arm of (1, 0, 0) adds (0, 2, 0).
    return slot->preLinear + slot->preAngular.cross(point - slot->body->getCenterOfMassPosition());
}

// Keeps a throwing script from cutting off the receivers and events after it. An exception that
// escaped would also skip the end of Dispatch, leaving mDispatching set and later calls returning
// at once.
template <typename F> void Guarded(MonoBehaviour& b, const char* hook, F&& f)
{
    try {
        f();
    } catch (const std::exception& e) {
        Debug::LogErrorf("{} of '{}' ({}) threw: {}", hook, b.name(), b.TypeName(), e.what());
    } catch (...) {
        Debug::LogErrorf("{} of '{}' ({}) threw an unknown exception", hook, b.name(), b.TypeName());
    }
}

} // namespace

// Gathers the scripts into a shared buffer before any message runs, as refs, so one destroyed by
// an earlier handler is skipped instead of called. The result is valid only until the next call,
// which refills the same buffer.
const std::vector<Ref<MonoBehaviour>>& ContactTracker3D::ScriptsOn(std::initializer_list<GameObject*> objects)
{
    mReceiverRefs.clear();
    const GameObject* seen[2] = {nullptr, nullptr};
    size_t seenCount = 0;
    for (GameObject* go : objects) {
        // Null entries are allowed, and an object passed twice is gathered once, so its scripts do
        // not hear the same event twice. Callers here pass at most two objects, which is what
        // `seen` can hold.
        if (!go || std::find(seen, seen + seenCount, go) != seen + seenCount)
            continue;
        if (seenCount < 2)
            seen[seenCount++] = go;
        for (MonoBehaviour* b : mScripts.On(*go))
            mReceiverRefs.emplace_back(b);
    }
    return mReceiverRefs;
}

void ContactTracker3D::Collect(btCollisionDispatcher& dispatcher)
{
    // New pairs may bring new velocities, so the next KeepStill has to read them again.
    mStill = false;
    mRaw.clear();
    mRuns.clear();
    const int manifolds = dispatcher.getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        const btCollisionObject* a = m->getBody0();
        const btCollisionObject* b = m->getBody1();
        const bool awake = a->isActive() || b->isActive();
        // A manifold's points mostly name the same two children: look them up once.
        int index0 = -2, index1 = -2;
        Collider* ca = nullptr;
        Collider* cb = nullptr;
        for (int k = 0; k < m->getNumContacts(); ++k) {
            const btManifoldPoint& p = m->getContactPoint(k);
            if (p.m_index0 != index0 || p.m_index1 != index1) {
                index0 = p.m_index0;
                index1 = p.m_index1;
                ca = ChildCollider(a, index0);
                cb = ChildCollider(b, index1);
            }
            // Skips points with an unknown side, and those where both sides resolve to the same
            // collider.
            if (!ca || !cb || ca == cb)
                continue;
            const uint32_t ida = ca->mId, idb = cb->mId;
            const bool lowIsA = ida < idb;
            const btVector3 pa = p.getPositionWorldOnA(), pb = p.getPositionWorldOnB();
            const btVector3 at = (pa + pb) * 0.5f;
            const uint64_t key = PairKey(ida, idb);
            const auto index = static_cast<uint32_t>(mRaw.size());
            // Extends the current run while the key repeats. Points keyed K, K, L, K make the runs
            // [0,2), [2,3) and [3,4), and the sort below then puts both K runs side by side.
            if (mRuns.empty() || mRuns.back().key != key)
                mRuns.push_back({key, index, index});
            ++mRuns.back().end;
            RawPoint& raw = mRaw.emplace_back();
            raw.key = key;
            raw.trigger = ca->isTrigger() || cb->isTrigger();
            raw.awake = awake;
            raw.touching = p.getDistance() <= kTouchDistance;
            raw.lowIsA = lowIsA;
            raw.a = a;
            raw.b = b;
            // Bullet's normal points from B towards A.
            raw.point = {FromBt(at), FromBt(lowIsA ? p.m_normalWorldOnB : -p.m_normalWorldOnB), p.getDistance()};
        }
    }
    // A manifold's points mostly belong to one pair, so sorting its runs orders the points by
    // pair, and within a pair in Bullet's order, at a fraction of sorting every point.
    std::sort(mRuns.begin(), mRuns.end(),
              [](const Run& x, const Run& y) { return x.key != y.key ? x.key < y.key : x.begin < y.begin; });
    // Fold the points of one pair; the pair keeps its first point's trigger flag and velocity.
    mMerged.clear();
    mMergedPoints.clear();
    for (const Run& run : mRuns)
        for (uint32_t r = run.begin; r < run.end; ++r) {
            const RawPoint& raw = mRaw[r];
            // Comparing with the last pair is enough, because the sorted runs put all points of
            // one key next to each other.
            if (mMerged.empty() || mMerged.back().key != raw.key) {
                Touch& t = mMerged.emplace_back();
                t.key = raw.key;
                t.trigger = raw.trigger;
                const btVector3 at(raw.point.position.x, raw.point.position.y, raw.point.position.z);
                t.a = raw.a;
                t.b = raw.b;
                t.lowIsA = raw.lowIsA;
                // Reads t.a, t.b and t.lowIsA, so those must be filled in first.
                t.relativeVelocity = RelativeVelocity(t, at);
                t.first = static_cast<uint32_t>(mMergedPoints.size());
            }
            Touch& t = mMerged.back();
            // One awake manifold or one touching point is enough for the whole pair.
            t.awake = t.awake || raw.awake;
            t.touching = t.touching || raw.touching;
            ++t.count;
            mMergedPoints.push_back(raw.point);
        }
    // Bullet keeps points a little before shapes meet, and resting points hover around zero
    // distance: a pair starts touching at kTouchDistance and stays until its points are gone.
    // Pairs that are not yet touching are dropped in place; their points stay behind unused.
    std::erase_if(mMerged, [&](const Touch& t) {
        // A pair that was already touching survives without a close point. The search relies on
        // mTouching being sorted by key, and erasing keeps mMerged in order for the walk below.
        return !t.touching && !std::binary_search(mTouching.begin(), mTouching.end(), t,
                                                  [](const Touch& x, const Touch& y) { return x.key < y.key; });
    });
    // Walks both sorted lists together: with old keys 1, 2 and new keys 2, 3 it queues Exit for 1,
    // Stay for 2 if awake, and Enter for 3.
    size_t i = 0, j = 0;
    while (i < mTouching.size() || j < mMerged.size()) {
        if (j == mMerged.size() || (i < mTouching.size() && mTouching[i].key < mMerged[j].key)) {
            // The pair has no points in this step, so Exit carries those of the step before.
            AddEvent(Kind::Exit, mTouching[i++], mTouchingPoints);
        } else if (i == mTouching.size() || mMerged[j].key < mTouching[i].key) {
            AddEvent(Kind::Enter, mMerged[j++], mMergedPoints);
        } else {
            // A collider that switched between trigger and solid ends the old kind of touch and
            // starts the new one, so scripts see matching Enter and Exit messages of each kind.
            if (mTouching[i].trigger != mMerged[j].trigger) {
                AddEvent(Kind::Exit, mTouching[i], mTouchingPoints);
                AddEvent(Kind::Enter, mMerged[j], mMergedPoints);
            } else if (mMerged[j].awake) {
                AddEvent(Kind::Stay, mMerged[j], mMergedPoints);
            }
            ++i;
            ++j;
        }
    }
    // Both swaps belong together, since `first` in a touch indexes the point buffer built with it.
    // The old buffers keep their capacity for the next step.
    std::swap(mTouching, mMerged);
    std::swap(mTouchingPoints, mMergedPoints);
}

// Bullet's body order need not follow the ids. If a is the high side moving at 3 along x and b
// rests, b minus a is -3, and the negation gives 3, high minus low.
Vector3 ContactTracker3D::RelativeVelocity(const Touch& t, const btVector3& at)
{
    const btVector3 rel = VelocityAt(t.b, at) - VelocityAt(t.a, at);
    return FromBt(t.lowIsA ? rel : -rel);
}

void ContactTracker3D::KeepStill()
{
    // After a still step every body was asleep when the step ended, and a sleeping body's
    // velocities are zero: the next still step reads the same velocities again.
    if (std::exchange(mStill, true))
        return;
    // A later Exit is built from these stored touches, so their velocities must be brought up to
    // date even though no event is queued now.
    for (Touch& t : mTouching) {
        const Vector3& at = mTouchingPoints[t.first].position;
        t.relativeVelocity = RelativeVelocity(t, btVector3(at.x, at.y, at.z));
        t.awake = false;
    }
}

// Queues one event with its own copy of the points, because the step buffers are reused before or
// while events are sent. A pair with a collider the world no longer knows is dropped silently.
void ContactTracker3D::AddEvent(Kind kind, const Touch& touch, const std::vector<Point>& points)
{
    Collider* low = mWorld.ColliderById(Low(touch.key));
    Collider* high = mWorld.ColliderById(High(touch.key));
    if (!low || !high)
        return;
    // The offset within mEventPoints, which differs from touch.first, the offset in the source
    // buffer.
    const auto first = static_cast<uint32_t>(mEventPoints.size());
    mEventPoints.insert(mEventPoints.end(), points.begin() + touch.first, points.begin() + touch.first + touch.count);
    mEvents.push_back(
        {kind, touch.trigger, Ref<Collider>(low), Ref<Collider>(high), touch.relativeVelocity, first, touch.count});
}

// Erasing keeps the key order that Collect depends on. The pair's points stay in mTouchingPoints,
// unused, so the offsets of the other pairs remain correct.
void ContactTracker3D::DropCollider(uint32_t id)
{
    std::erase_if(mTouching, [id](const Touch& t) { return Low(t.key) == id || High(t.key) == id; });
}

void ContactTracker3D::Dispatch()
{
    // A handler that calls back into Dispatch returns here; the outer loop goes on with the queue,
    // and the shared receiver and contact buffers are not refilled underneath it.
    if (mDispatching)
        return;
    mDispatching = true;
    for (size_t i = 0; i < mEvents.size(); ++i) {
        // Copied, and the size is read again each round, because a handler that causes new events
        // can make the vector grow and move its elements.
        const Event event = mEvents[i];
        Deliver(event);
    }
    mEvents.clear();
    mEventPoints.clear();
    mDispatching = false;
}

void ContactTracker3D::Deliver(const Event& event)
{
    // Low side first, then high. The refs are resolved again for the second side, since handlers
    // of the first may have destroyed either collider.
    for (int side = 0; side < 2; ++side) {
        Collider* low = event.low.Get();
        Collider* high = event.high.Get();
        // A collider that left the world during an earlier message gets nothing more.
        if (!low || !high || !low->mWorld || !high->mWorld)
            return;
        Collider& self = side == 0 ? *low : *high;
        Collider& other = side == 0 ? *high : *low;
        if (event.trigger)
            DeliverTrigger(event, self, other);
        else
            DeliverCollision(event, self, other, side == 0);
    }
}

void ContactTracker3D::DeliverCollision(const Event& event, Collider& self, Collider& other, bool selfIsLow)
{
    Rigidbody* selfBody = self.mRigidbody;
    Rigidbody* otherBody = other.mRigidbody;
    // Collision messages go to the body's object only; a child collider's object gets none.
    const auto& receivers = ScriptsOn({selfBody ? &selfBody->gameObject() : &self.gameObject()});
    // Leaves before the contact list is built, so pairs nobody listens to stay cheap.
    if (receivers.empty())
        return;
    Collision c;
    c.collider = &other;
    c.thisCollider = &self;
    c.rigidbody = otherBody;
    c.gameObject = otherBody ? &otherBody->gameObject() : &other.gameObject();
    c.transform = &c.gameObject->transform();
    // Stored values suit the low side as receiver. A stored normal of (0, 1, 0) reaches the high
    // side as (0, -1, 0), and the velocity flips the same way.
    const float sign = selfIsLow ? 1.0f : -1.0f;
    c.relativeVelocity = event.relativeVelocity * sign;
    // Borrows the buffer kept in mContacts and hands it back after the last receiver, so its
    // capacity carries over to the next message.
    c.contacts.swap(mContacts);
    c.contacts.clear();
    for (uint32_t i = 0; i < event.count; ++i) {
        const Point& p = mEventPoints[event.first + i];
        c.contacts.push_back({p.position, p.normal * sign, p.separation, &self, &other});
    }
    // Once a handler destroys the other collider, the remaining receivers are skipped, as the
    // pointers in `c` would dangle.
    Ref<Collider> otherRef(&other);
    for (auto& r : receivers) {
        MonoBehaviour* b = r.Get();
        if (!b || !otherRef)
            continue;
        switch (event.kind) {
        case Kind::Enter:
            Guarded(*b, "OnCollisionEnter", [&] { Hooks::OnCollisionEnter(*b, c); });
            break;
        case Kind::Stay:
            Guarded(*b, "OnCollisionStay", [&] { Hooks::OnCollisionStay(*b, c); });
            break;
        case Kind::Exit:
            Guarded(*b, "OnCollisionExit", [&] { Hooks::OnCollisionExit(*b, c); });
            break;
        }
    }
    mContacts.swap(c.contacts);
}

// Passes only the other collider, without contacts or velocity. When a trigger and its body share
// one object, ScriptsOn lists it once, so its scripts get a single call.
void ContactTracker3D::DeliverTrigger(const Event& event, Collider& self, Collider& other)
{
    Rigidbody* body = self.mRigidbody;
    // The trigger's own object and its body's; a solid side hears it on its body's object.
    const auto& receivers = self.isTrigger() ? ScriptsOn({&self.gameObject(), body ? &body->gameObject() : nullptr})
                                             : ScriptsOn({body ? &body->gameObject() : &self.gameObject()});
    Ref<Collider> otherRef(&other);
    for (auto& r : receivers) {
        MonoBehaviour* b = r.Get();
        Collider* o = otherRef.Get();
        if (!b || !o)
            continue;
        switch (event.kind) {
        case Kind::Enter:
            Guarded(*b, "OnTriggerEnter", [&] { Hooks::OnTriggerEnter(*b, *o); });
            break;
        case Kind::Stay:
            Guarded(*b, "OnTriggerStay", [&] { Hooks::OnTriggerStay(*b, *o); });
            break;
        case Kind::Exit:
            Guarded(*b, "OnTriggerExit", [&] { Hooks::OnTriggerExit(*b, *o); });
            break;
        }
    }
}

} // namespace engine
