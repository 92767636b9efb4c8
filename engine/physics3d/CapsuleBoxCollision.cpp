/*
 * Finds contacts between a capsule and a box by treating both as thin cores with a rounded skin: a
 * segment with a radius, and a core box with a margin. Find works in the box's frame and starts
 * from the segment's nearest point to the core. Outside the core that leads to face contacts or to
 * a single edge or corner contact; inside it, to the face needing the least push. processCollision
 * brings the capsule into that frame and the contacts back to the world, using the manifold taken
 * in the constructor.
 */
#include "engine/physics3d/CapsuleBoxCollision.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// The squared distance from the segment's point at t to the core box, and the quadratic it
// follows between two breakpoints: on each such piece every axis is either inside its slab
// (no term) or beyond one of its two planes (a square of a linear term).
btScalar SquaredDistanceAt(const btVector3& a, const btVector3& d, const btVector3& core, btScalar t)
{
    btScalar sum = 0;
    for (int i = 0; i < 3; ++i) {
        const btScalar x = std::fabs(a[i] + t * d[i]) - core[i];
        if (x > 0)
            sum += x * x;
    }
    return sum;
}

// The t in [0, 1] nearest the core box, found piece by piece; the distance is convex in t, so
// the best of the pieces' minima is the minimum.
btScalar ClosestT(const btVector3& a, const btVector3& d, const btVector3& core, btScalar& squared)
{
    // Room for 0, 1 and two plane crossings on each of three axes, so eight entries cannot
    // overflow.
    std::array<btScalar, 8> cuts{};
    int n = 0;
    cuts[n++] = 0;
    cuts[n++] = 1;
    for (int i = 0; i < 3; ++i) {
        // A segment parallel to the slab crosses neither plane, and dividing by d[i] would fail.
        if (d[i] == 0)
            continue;
        for (const btScalar plane : {core[i], -core[i]}) {
            const btScalar t = (plane - a[i]) / d[i];
            if (t > 0 && t < 1)
                cuts[n++] = t;
        }
    }
    for (int k = 1; k < n; ++k)
        for (int j = k; j > 0 && cuts[j] < cuts[j - 1]; --j)
            std::swap(cuts[j], cuts[j - 1]);
    btScalar bestT = 0;
    squared = SquaredDistanceAt(a, d, core, 0);
    for (int k = 0; k + 1 < n; ++k) {
        const btScalar t0 = cuts[k], t1 = cuts[k + 1];
        if (t1 <= t0)
            continue;
        // No plane is crossed inside a piece, so its midpoint tells which axes are outside for the
        // whole of it.
        const btScalar mid = (t0 + t1) * btScalar(0.5);
        btScalar qa = 0, qb = 0;
        for (int i = 0; i < 3; ++i) {
            const btScalar x = a[i] + mid * d[i];
            if (x > core[i] || x < -core[i]) {
                const btScalar c = a[i] - (x > 0 ? core[i] : -core[i]);
                qa += d[i] * d[i];
                qb += 2 * c * d[i];
            }
        }
        // The squared distance here is qa*t^2 + qb*t + constant, lowest at -qb / (2*qa). With a =
        // 3, d = -4 and core = 1 on one axis, c = 2, qa = 16 and qb = -16, giving t = 0.5, just
        // where the segment meets the plane. When qa is 0 the distance is constant over the piece,
        // so its start will do.
        const btScalar t = qa > 0 ? std::clamp(-qb / (2 * qa), t0, t1) : t0;
        const btScalar s = SquaredDistanceAt(a, d, core, t);
        if (s < squared) {
            squared = s;
            bestT = t;
        }
    }
    if (const btScalar s = SquaredDistanceAt(a, d, core, 1); s < squared) {
        squared = s;
        bestT = 1;
    }
    return bestT;
}

// The part of the segment over face `axis` (within the face's slabs on the other two axes),
// as a range of t; false when there is none.
bool OverFace(const btVector3& a, const btVector3& d, const btVector3& core, int axis, btScalar& lo, btScalar& hi)
{
    lo = 0;
    hi = 1;
    for (int j = 0; j < 3; ++j) {
        if (j == axis)
            continue;
        if (d[j] == 0) {
            if (std::fabs(a[j]) > core[j])
                return false;
            continue;
        }
        // The t values where the segment enters and leaves this slab; a negative d[j] yields them
        // in reverse, hence the swap. For a = -2, d = 4 and core = 1 they are 0.25 and 0.75.
        btScalar t0 = (-core[j] - a[j]) / d[j], t1 = (core[j] - a[j]) / d[j];
        if (t0 > t1)
            std::swap(t0, t1);
        lo = std::max(lo, t0);
        hi = std::min(hi, t1);
    }
    return lo <= hi;
}

// Ends closer than this give one contact.
constexpr btScalar kSameEnd = btScalar(1e-4);

} // namespace

CapsuleBoxCollision::Contacts CapsuleBoxCollision::Find(const btVector3& a, const btVector3& b, btScalar radius,
                                                        const btVector3& core, btScalar margin, btScalar reach)
{
    Contacts out;
    const btVector3 d = b - a;
    const btScalar rounded = radius + margin;
    auto add = [&](const btVector3& normal, const btVector3& pointOnBox, btScalar depth) {
        if (depth <= reach && out.count < 2)
            out.at[static_cast<size_t>(out.count++)] = {normal, pointOnBox, depth};
    };
    // Both ends of the part over face (axis, side), each pressed along the face's normal.
    auto faceContacts = [&](int axis, btScalar side) {
        btScalar lo = 0, hi = 1;
        if (!OverFace(a, d, core, axis, lo, hi))
            return false;
        btVector3 normal(0, 0, 0);
        normal[axis] = side;
        const btScalar ends[2] = {lo, hi};
        // A very short part, such as a capsule standing upright on the face, would give two nearly
        // equal points, so only the lo end is used.
        const int count = (hi - lo) * d.length() < kSameEnd ? 1 : 2;
        for (int k = 0; k < count; ++k) {
            btVector3 p = a + d * ends[k];
            // Gap between the two rounded surfaces along the normal. With core 1, margin 0.04,
            // radius 0.5 and the end at 1.5, it is 1.5 - 1 - 0.54 = -0.04, a slight overlap.
            const btScalar depth = side * p[axis] - core[axis] - rounded;
            p[axis] = side * (core[axis] + margin);
            add(normal, p, depth);
        }
        return true;
    };

    btScalar squared = 0;
    const btScalar t = ClosestT(a, d, core, squared);
    const btVector3 p = a + d * t;
    if (squared > 0) {
        const btScalar distance = std::sqrt(squared);
        if (distance - rounded > reach)
            return out;
        int outside = 0, axis = 0;
        for (int i = 0; i < 3; ++i)
            if (std::fabs(p[i]) > core[i]) {
                ++outside;
                axis = i;
            }
        // Outside on just one axis means the nearest point is over a face. With two or three axes
        // outside it is nearest an edge or corner, where the normal runs from the clamped point to
        // the segment.
        if (outside == 1 && faceContacts(axis, p[axis] > 0 ? 1 : -1))
            return out;
        btVector3 onCore = p;
        for (int i = 0; i < 3; ++i)
            onCore[i] = std::clamp(onCore[i], -core[i], core[i]);
        // The division is sound because squared > 0 in this branch. The box's surface lies a
        // further margin out along this normal.
        const btVector3 normal = (p - onCore) / distance;
        add(normal, onCore + normal * margin, distance - rounded);
        return out;
    }

    // The core segment reaches into the core box: leave through the face it is least deep
    // behind, as Bullet's sphere-box pair does for a sphere's centre.
    int axis = 0;
    btScalar side = 1, best = -BT_LARGE_FLOAT;
    for (int i = 0; i < 3; ++i)
        for (const btScalar s : {btScalar(1), btScalar(-1)}) {
            // The lower end decides how far the whole segment must move to clear this face, and
            // the largest value is the shortest way out. With core 1, rounded 0.5 and both ends at
            // y = 0.8, x = 0, the +y face gives -0.7 and +x gives -1.5, so +y wins.
            const btScalar separation = std::min(s * a[i], s * b[i]) - core[i] - rounded;
            if (separation > best) {
                best = separation;
                axis = i;
                side = s;
            }
        }
    if (faceContacts(axis, side) && out.count > 0)
        return out;
    // Fall back to one contact at the end lying deepest along the chosen normal; best is already
    // its separation.
    out.count = 0;
    btVector3 normal(0, 0, 0);
    normal[axis] = side;
    btVector3 deepest = side * a[axis] < side * b[axis] ? a : b;
    deepest[axis] = side * (core[axis] + margin);
    add(normal, deepest, best);
    return out;
}

CapsuleBoxCollision::CapsuleBoxCollision(const btCollisionAlgorithmConstructionInfo& ci,
                                         const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1,
                                         bool swapped)
    : btActivatingCollisionAlgorithm(ci, body0, body1), mSwapped(swapped)
{
    const btCollisionObject* capsule = (swapped ? body1 : body0)->getCollisionObject();
    const btCollisionObject* box = (swapped ? body0 : body1)->getCollisionObject();
    if (m_dispatcher->needsCollision(capsule, box)) {
        // The capsule goes first whatever the order of the pair, which fits normals that point
        // from the box, the second body, to the capsule.
        mManifold = m_dispatcher->getNewManifold(capsule, box);
        mOwnManifold = true;
    }
}

CapsuleBoxCollision::~CapsuleBoxCollision()
{
    if (mOwnManifold && mManifold)
        m_dispatcher->releaseManifold(mManifold);
}

void CapsuleBoxCollision::processCollision(const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1,
                                           const btDispatcherInfo&, btManifoldResult* result)
{
    if (!mManifold)
        return;
    const btCollisionObjectWrapper* capsuleWrap = mSwapped ? body1 : body0;
    const btCollisionObjectWrapper* boxWrap = mSwapped ? body0 : body1;
    const auto* capsule = static_cast<const btCapsuleShape*>(capsuleWrap->getCollisionShape());
    const auto* box = static_cast<const btBoxShape*>(boxWrap->getCollisionShape());
    const btTransform& boxWorld = boxWrap->getWorldTransform();
    const btTransform& capsuleWorld = capsuleWrap->getWorldTransform();
    btVector3 half(0, 0, 0);
    // getHalfHeight leaves out the round ends, so a and b are the ends of the core segment, not
    // the capsule's tips.
    half[capsule->getUpAxis()] = capsule->getHalfHeight();
    const btVector3 a = boxWorld.invXform(capsuleWorld(half));
    const btVector3 b = boxWorld.invXform(capsuleWorld(-half));

    // The result needs its manifold before addContactPoint can store into it.
    result->setPersistentManifold(mManifold);
    const Contacts found = Find(a, b, capsule->getRadius(), box->getHalfExtentsWithoutMargin(), box->getMargin(),
                                mManifold->getContactBreakingThreshold() + result->m_closestPointDistanceThreshold);
    for (int k = 0; k < found.count; ++k) {
        const Contact& c = found.at[static_cast<size_t>(k)];
        // A normal is a direction, so it is only rotated; the point also takes the box's
        // translation.
        result->addContactPoint(boxWorld.getBasis() * c.normal, boxWorld(c.pointOnBox), c.depth);
    }
    // Points kept from earlier steps are updated to the bodies' present poses, and those that have
    // drifted apart are dropped.
    if (mOwnManifold && mManifold->getNumContacts())
        result->refreshContactPoints();
}

btCollisionAlgorithm*
CapsuleBoxCollision::CreateFunc::CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& ci,
                                                          const btCollisionObjectWrapper* body0,
                                                          const btCollisionObjectWrapper* body1)
{
    // Built in the dispatcher's own memory, because Bullet destroys the algorithm and frees it
    // through the dispatcher.
    void* memory = ci.m_dispatcher1->allocateCollisionAlgorithm(sizeof(CapsuleBoxCollision));
    return new (memory) CapsuleBoxCollision(ci, body0, body1, m_swapped);
}

} // namespace engine
