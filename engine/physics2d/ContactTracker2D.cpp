/*
 * Turns Box2D's fixture contacts into enter, stay and exit messages for pairs of colliders.
 * RecordBegin saves data during the step, Collect then compares the touching pairs with the
 * previous set and queues events, and Dispatch, a separate call, delivers them to the scripts on
 * both sides. DropCollider queues the exits of a leaving collider and dispatches them itself. Pair
 * data is stored from the lower id to the higher and flipped to suit each receiver.
 */
#include "engine/physics2d/ContactTracker2D.h"

#include "engine/core/GameObject.h"
#include "engine/core/Hooks.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/physics2d/PhysicsWorld2D.h"
#include "engine/physics2d/Rigidbody2D.h"

#include "engine/services/Log.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <exception>

namespace engine {

namespace {

// Fixtures carry the collider's id, not a pointer, so an id has to be resolved through
// ColliderById before use.
uint32_t IdOf(b2Fixture* f)
{
    return static_cast<uint32_t>(f->GetUserData().pointer);
}

// The order of the arguments doesn't matter: 7 and 3 give the same key as 3 and 7, with 3 in the
// upper 32 bits.
uint64_t PairKey(uint32_t a, uint32_t b)
{
    const uint32_t lo = std::min(a, b), hi = std::max(a, b);
    return (static_cast<uint64_t>(lo) << 32) | hi;
}

// Stops a script's exception here. If it escaped, the remaining receivers would miss their message
// and mDispatching would stay set, blocking later dispatches.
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

ContactTracker2D::PairData ContactTracker2D::Describe(b2Contact& contact, bool lowIsA) const
{
    PairData data;
    b2WorldManifold wm;
    contact.GetWorldManifold(&wm);
    const int count = contact.GetManifold()->pointCount;
    const b2Body* a = contact.GetFixtureA()->GetBody();
    const b2Body* b = contact.GetFixtureB()->GetBody();
    // Sensor contacts have no manifold points, so the velocity is then sampled midway between the
    // two centres of mass.
    b2Vec2 at = count > 0 ? wm.points[0] : 0.5f * (a->GetWorldCenter() + b->GetWorldCenter());
    const b2Vec2 rel = b->GetLinearVelocityFromWorldPoint(at) - a->GetLinearVelocityFromWorldPoint(at);
    // Box2D's normal runs from fixture A to fixture B and rel is B minus A, so both are negated
    // when the low id is on B.
    const float sign = lowIsA ? 1.0f : -1.0f;
    data.relativeVelocity = {rel.x * sign, rel.y * sign};
    data.normal = {wm.normal.x * sign, wm.normal.y * sign};
    for (int i = 0; i < count; ++i) {
        data.points.push_back({wm.points[i].x, wm.points[i].y});
        data.separations.push_back(wm.separations[i]);
    }
    return data;
}

void ContactTracker2D::RecordBegin(b2Contact& contact)
{
    const uint32_t a = IdOf(contact.GetFixtureA()), b = IdOf(contact.GetFixtureB());
    // try_emplace keeps the first record when several fixtures of one pair begin touching in the
    // same step.
    mBegun.try_emplace(PairKey(a, b), Describe(contact, a < b));
}

void ContactTracker2D::Collect(b2World& world)
{
    std::vector<Touch> now;
    for (b2Contact* c = world.GetContactList(); c; c = c->GetNext()) {
        // Box2D also lists contacts whose bounding boxes merely overlap.
        if (!c->IsTouching())
            continue;
        const uint32_t a = IdOf(c->GetFixtureA()), b = IdOf(c->GetFixtureB());
        const Collider2D* ca = mWorld.ColliderById(a);
        const Collider2D* cb = mWorld.ColliderById(b);
        // Ids that no longer resolve are skipped, and so are contacts between two fixtures of one
        // collider.
        if (!ca || !cb || ca == cb)
            continue;
        Touch t;
        t.key = PairKey(a, b);
        t.trigger = c->GetFixtureA()->IsSensor() || c->GetFixtureB()->IsSensor();
        t.data = Describe(*c, a < b);
        now.push_back(std::move(t));
    }
    // Contact list order is deterministic but not sorted; several fixtures may share a pair.
    std::stable_sort(now.begin(), now.end(), [](const Touch& x, const Touch& y) { return x.key < y.key; });
    // The stable sort puts the first listed contact of a pair in front, and that one supplies the
    // pair's data.
    now.erase(std::unique(now.begin(), now.end(), [](const Touch& x, const Touch& y) { return x.key == y.key; }),
              now.end());

    auto event = [&](Kind kind, const Touch& t, const PairData& data) {
        Collider2D* low = mWorld.ColliderById(static_cast<uint32_t>(t.key >> 32));
        Collider2D* high = mWorld.ColliderById(static_cast<uint32_t>(t.key & 0xffffffffu));
        if (low && high)
            mEvents.push_back({kind, t.trigger, Ref<Collider2D>(low), Ref<Collider2D>(high), data});
    };
    // A static body never counts here, so a sleeping body resting on static ground gets no Stay.
    auto awake = [&](const Touch& t) {
        for (uint32_t id : {static_cast<uint32_t>(t.key >> 32), static_cast<uint32_t>(t.key & 0xffffffffu)})
            if (const Collider2D* c = mWorld.ColliderById(id);
                c && c->mBody && c->mBody->IsAwake() && c->mBody->GetType() != b2_staticBody)
                return true;
        return false;
    };
    size_t i = 0, j = 0;
    // Merges two lists sorted by key. If keys 1 and 3 touched before and 3 and 5 touch now, 1
    // exits, 3 may stay and 5 enters.
    while (i < mTouching.size() || j < now.size()) {
        if (j == now.size() || (i < mTouching.size() && mTouching[i].key < now[j].key)) {
            event(Kind::Exit, mTouching[i], {});
            ++i;
        } else if (i == mTouching.size() || now[j].key < mTouching[i].key) {
            auto begun = mBegun.find(now[j].key);
            event(Kind::Enter, now[j], begun != mBegun.end() ? begun->second : now[j].data);
            ++j;
        } else {
            // A pair that switches between trigger and solid ends as its old kind and starts as
            // the new one, so scripts get matching exit and enter messages.
            if (mTouching[i].trigger != now[j].trigger) {
                event(Kind::Exit, mTouching[i], {});
                event(Kind::Enter, now[j], now[j].data);
            } else if (awake(now[j])) {
                event(Kind::Stay, now[j], now[j].data);
            }
            ++i;
            ++j;
        }
    }
    mTouching = std::move(now);
    mBegun.clear();
}

// Has to run while the collider's id still resolves in the world, or its exits are not queued.
void ContactTracker2D::DropCollider(const Collider2D& collider)
{
    const uint32_t id = collider.mId;
    bool any = false;
    for (const Touch& t : mTouching) {
        if (static_cast<uint32_t>(t.key >> 32) != id && static_cast<uint32_t>(t.key & 0xffffffffu) != id)
            continue;
        Collider2D* low = mWorld.ColliderById(static_cast<uint32_t>(t.key >> 32));
        Collider2D* high = mWorld.ColliderById(static_cast<uint32_t>(t.key & 0xffffffffu));
        if (low && high) {
            mEvents.push_back({Kind::Exit, t.trigger, Ref<Collider2D>(low), Ref<Collider2D>(high), {}});
            any = true;
        }
    }
    // Erasing before the dispatch keeps the next Collect, or a nested call from a script, from
    // reporting the same exit again.
    std::erase_if(mTouching, [id](const Touch& t) {
        return static_cast<uint32_t>(t.key >> 32) == id || static_cast<uint32_t>(t.key & 0xffffffffu) == id;
    });
    if (any)
        Dispatch();
}

void ContactTracker2D::Dispatch()
{
    // Messages sent from inside a message join the queue being walked.
    if (mDispatching)
        return;
    mDispatching = true;
    for (size_t i = 0; i < mEvents.size(); ++i) {
        // Copied, because a script may cause new events to be queued and the vector may reallocate
        // during delivery.
        const Event event = mEvents[i];
        Deliver(event);
    }
    mEvents.clear();
    mDispatching = false;
}

void ContactTracker2D::Deliver(const Event& event)
{
    Collider2D* low = event.low.Get();
    Collider2D* high = event.high.Get();
    if (!low || !high)
        return;
    DeliverSide(event, *low, *high, true);
    // Scripts on the first side may have destroyed either collider, so both Refs are tested again.
    if (event.low && event.high)
        DeliverSide(event, *high, *low, false);
}

void ContactTracker2D::DeliverSide(const Event& event, Collider2D& self, Collider2D& other, bool selfIsLow)
{
    Rigidbody2D* selfBody = self.mRigidbody;
    Rigidbody2D* otherBody = other.mRigidbody;
    // Collected as Refs before any script runs, since one receiver may destroy another.
    std::vector<Ref<MonoBehaviour>> receivers;
    GameObject* own = &self.gameObject();
    GameObject* bodyOwner = selfBody ? &selfBody->gameObject() : nullptr;
    // The body's object is visited only when it isn't the collider's own; otherwise its scripts
    // would get each message twice.
    for (GameObject* go : {own, bodyOwner != own ? bodyOwner : nullptr}) {
        if (!go)
            continue;
        for (MonoBehaviour* b : mScripts.On(*go))
            receivers.emplace_back(b);
    }
    if (receivers.empty())
        return;
    Ref<Collider2D> otherRef(&other);
    if (event.trigger) {
        for (auto& r : receivers) {
            MonoBehaviour* b = r.Get();
            Collider2D* o = otherRef.Get();
            if (!b || !o)
                continue;
            switch (event.kind) {
            case Kind::Enter:
                Guarded(*b, "OnTriggerEnter2D", [&] { Hooks::OnTriggerEnter2D(*b, *o); });
                break;
            case Kind::Stay:
                Guarded(*b, "OnTriggerStay2D", [&] { Hooks::OnTriggerStay2D(*b, *o); });
                break;
            case Kind::Exit:
                Guarded(*b, "OnTriggerExit2D", [&] { Hooks::OnTriggerExit2D(*b, *o); });
                break;
            }
        }
        return;
    }
    Collision2D c;
    c.collider = &other;
    c.otherCollider = &self;
    c.rigidbody = otherBody;
    c.otherRigidbody = selfBody;
    c.gameObject = otherBody ? &otherBody->gameObject() : &other.gameObject();
    c.transform = &c.gameObject->transform();
    // Stored low -> high; the receiver wants the other side relative to itself, and normals
    // pointing from the other collider towards its own.
    const float sign = selfIsLow ? 1.0f : -1.0f;
    c.relativeVelocity = event.data.relativeVelocity * sign;
    // The normal takes the opposite sign to the velocity. For a stored normal of (0, 1) the low
    // side receives (0, -1) and the high side (0, 1).
    for (size_t i = 0; i < event.data.points.size(); ++i)
        c.contacts.push_back({event.data.points[i], event.data.normal * -sign, event.data.separations[i]});
    for (auto& r : receivers) {
        MonoBehaviour* b = r.Get();
        // The collision holds raw pointers to the other side, so the remaining receivers are
        // skipped once that collider is gone.
        if (!b || !otherRef)
            continue;
        switch (event.kind) {
        case Kind::Enter:
            Guarded(*b, "OnCollisionEnter2D", [&] { Hooks::OnCollisionEnter2D(*b, c); });
            break;
        case Kind::Stay:
            Guarded(*b, "OnCollisionStay2D", [&] { Hooks::OnCollisionStay2D(*b, c); });
            break;
        case Kind::Exit:
            Guarded(*b, "OnCollisionExit2D", [&] { Hooks::OnCollisionExit2D(*b, c); });
            break;
        }
    }
}

} // namespace engine
