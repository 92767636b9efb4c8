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

namespace engine {

namespace {

constexpr float kTouchDistance = 0.005f;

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

Collider* ChildCollider(const btCollisionObject* object, int index)
{
    const auto* slot = static_cast<const PhysicsObject3D*>(object->getUserPointer());
    if (!slot)
        return nullptr;
    if (index < 0 || index >= static_cast<int>(slot->children.size()))
        return slot->children.size() == 1 ? slot->children[0] : nullptr;
    return slot->children[static_cast<size_t>(index)];
}

// From the velocities before the step: by the time points touch, the solver has already
// stopped the bodies.
btVector3 VelocityAt(const btCollisionObject* object, const btVector3& point)
{
    const auto* slot = static_cast<const PhysicsObject3D*>(object->getUserPointer());
    if (!slot || !slot->body)
        return {0, 0, 0};
    return slot->preLinear + slot->preAngular.cross(point - slot->body->getCenterOfMassPosition());
}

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

std::vector<Ref<MonoBehaviour>> ContactTracker3D::ScriptsOn(std::initializer_list<GameObject*> objects)
{
    std::vector<Ref<MonoBehaviour>> out;
    std::vector<GameObject*> seen;
    for (GameObject* go : objects) {
        if (!go || std::find(seen.begin(), seen.end(), go) != seen.end())
            continue;
        seen.push_back(go);
        for (MonoBehaviour* b : mScripts.On(*go))
            out.emplace_back(b);
    }
    return out;
}

void ContactTracker3D::Collect(btCollisionDispatcher& dispatcher)
{
    std::vector<Touch> now;
    const int manifolds = dispatcher.getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        const btCollisionObject* a = m->getBody0();
        const btCollisionObject* b = m->getBody1();
        const bool awake = a->isActive() || b->isActive();
        for (int k = 0; k < m->getNumContacts(); ++k) {
            const btManifoldPoint& p = m->getContactPoint(k);
            Collider* ca = ChildCollider(a, p.m_index0);
            Collider* cb = ChildCollider(b, p.m_index1);
            if (!ca || !cb || ca == cb)
                continue;
            const uint32_t ida = ca->mId, idb = cb->mId;
            Touch t;
            t.key = PairKey(ida, idb);
            t.trigger = ca->isTrigger() || cb->isTrigger();
            t.awake = awake;
            t.touching = p.getDistance() <= kTouchDistance;
            const bool lowIsA = ida < idb;
            const btVector3 pa = p.getPositionWorldOnA(), pb = p.getPositionWorldOnB();
            const btVector3 at = (pa + pb) * 0.5f;
            const btVector3 rel = VelocityAt(b, at) - VelocityAt(a, at);
            t.data.relativeVelocity = FromBt(lowIsA ? rel : -rel);
            t.data.points.push_back(FromBt(at));
            // Bullet's normal points from B towards A.
            t.data.normals.push_back(FromBt(lowIsA ? p.m_normalWorldOnB : -p.m_normalWorldOnB));
            t.data.separations.push_back(p.getDistance());
            now.push_back(std::move(t));
        }
    }
    std::stable_sort(now.begin(), now.end(), [](const Touch& x, const Touch& y) { return x.key < y.key; });
    // Merge the points of one pair.
    std::vector<Touch> merged;
    for (Touch& t : now) {
        if (!merged.empty() && merged.back().key == t.key) {
            Touch& m = merged.back();
            m.awake = m.awake || t.awake;
            m.touching = m.touching || t.touching;
            m.data.points.push_back(t.data.points[0]);
            m.data.normals.push_back(t.data.normals[0]);
            m.data.separations.push_back(t.data.separations[0]);
        } else {
            merged.push_back(std::move(t));
        }
    }
    // Bullet keeps points a little before shapes meet, and resting points hover around zero
    // distance: a pair starts touching at kTouchDistance and stays until its points are gone.
    std::erase_if(merged, [&](const Touch& t) {
        return !t.touching && !std::binary_search(mTouching.begin(), mTouching.end(), t,
                                                  [](const Touch& x, const Touch& y) { return x.key < y.key; });
    });
    auto event = [&](Kind kind, const Touch& t) {
        Collider* low = mWorld.ColliderById(Low(t.key));
        Collider* high = mWorld.ColliderById(High(t.key));
        if (low && high)
            mEvents.push_back({kind, t.trigger, Ref<Collider>(low), Ref<Collider>(high), t.data});
    };
    size_t i = 0, j = 0;
    while (i < mTouching.size() || j < merged.size()) {
        if (j == merged.size() || (i < mTouching.size() && mTouching[i].key < merged[j].key)) {
            event(Kind::Exit, mTouching[i++]);
        } else if (i == mTouching.size() || merged[j].key < mTouching[i].key) {
            event(Kind::Enter, merged[j++]);
        } else {
            if (mTouching[i].trigger != merged[j].trigger) {
                event(Kind::Exit, mTouching[i]);
                event(Kind::Enter, merged[j]);
            } else if (merged[j].awake) {
                event(Kind::Stay, merged[j]);
            }
            ++i;
            ++j;
        }
    }
    mTouching = std::move(merged);
}

void ContactTracker3D::DropCollider(uint32_t id)
{
    std::erase_if(mTouching, [id](const Touch& t) { return Low(t.key) == id || High(t.key) == id; });
}

void ContactTracker3D::Dispatch()
{
    if (mDispatching)
        return;
    mDispatching = true;
    for (size_t i = 0; i < mEvents.size(); ++i) {
        const Event event = mEvents[i];
        Deliver(event);
    }
    mEvents.clear();
    mDispatching = false;
}

void ContactTracker3D::Deliver(const Event& event)
{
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
    auto receivers = ScriptsOn({selfBody ? &selfBody->gameObject() : &self.gameObject()});
    if (receivers.empty())
        return;
    Collision c;
    c.collider = &other;
    c.thisCollider = &self;
    c.rigidbody = otherBody;
    c.gameObject = otherBody ? &otherBody->gameObject() : &other.gameObject();
    c.transform = &c.gameObject->transform();
    const float sign = selfIsLow ? 1.0f : -1.0f;
    c.relativeVelocity = event.data.relativeVelocity * sign;
    for (size_t i = 0; i < event.data.points.size(); ++i)
        c.contacts.push_back(
            {event.data.points[i], event.data.normals[i] * sign, event.data.separations[i], &self, &other});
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
}

void ContactTracker3D::DeliverTrigger(const Event& event, Collider& self, Collider& other)
{
    Rigidbody* body = self.mRigidbody;
    // The trigger's own object and its body's; a solid side hears it on its body's object.
    auto receivers = self.isTrigger() ? ScriptsOn({&self.gameObject(), body ? &body->gameObject() : nullptr})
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
