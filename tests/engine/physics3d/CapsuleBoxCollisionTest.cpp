#include "engine/physics3d/CapsuleBoxCollision.h"

#include <BulletCollision/NarrowPhaseCollision/btGjkEpaPenetrationDepthSolver.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkPairDetector.h>
#include <BulletCollision/NarrowPhaseCollision/btPointCollector.h>
#include <BulletCollision/NarrowPhaseCollision/btVoronoiSimplexSolver.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

using engine::CapsuleBoxCollision;

namespace {

constexpr btScalar kMargin = 0.04f;
constexpr btScalar kReach = 0.1f;
const btVector3 kCore(1.0f, 0.5f, 2.0f);

btScalar Deepest(const CapsuleBoxCollision::Contacts& c)
{
    btScalar d = BT_LARGE_FLOAT;
    for (int k = 0; k < c.count; ++k)
        d = std::min(d, c.at[static_cast<size_t>(k)].depth);
    return d;
}

// The gap between the capsule's surface and the box's rounded one, from points along the core
// segment: the reference the closed form must meet.
btScalar SampledGap(const btVector3& a, const btVector3& b, btScalar radius, const btBoxShape& box)
{
    const btVector3 core = box.getHalfExtentsWithoutMargin();
    btScalar best = BT_LARGE_FLOAT;
    constexpr int kSamples = 4000;
    for (int i = 0; i <= kSamples; ++i) {
        const btVector3 p = a.lerp(b, static_cast<btScalar>(i) / kSamples);
        btVector3 outside;
        for (int k = 0; k < 3; ++k)
            outside[k] = std::max(std::fabs(p[k]) - core[k], btScalar(0));
        best = std::min(best, outside.length());
    }
    return best - radius - box.getMargin();
}

} // namespace

// Where the general convex path (GJK) sees the capsule clear of the box, the closed form finds
// the same gap along the same normal, over a spread of sizes, places and turns.
TEST(CapsuleBoxCollision, FindsTheGapTheGeneralConvexPathFinds)
{
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    int compared = 0;
    for (int trial = 0; trial < 20000; ++trial) {
        const btScalar radius = 0.05f + 0.3f * (unit(rng) + 1.0f);
        const btScalar half = 0.6f * (unit(rng) + 1.0f);
        btCapsuleShape capsule(radius, 2.0f * half);
        btBoxShape box(kCore + btVector3(kMargin, kMargin, kMargin));
        btTransform place(btQuaternion(btVector3(unit(rng), unit(rng), unit(rng)).normalized(), 3.2f * unit(rng)),
                          btVector3(2.5f * unit(rng), 2.0f * unit(rng), 3.5f * unit(rng)));

        btVoronoiSimplexSolver simplex;
        btGjkEpaPenetrationDepthSolver depth;
        btGjkPairDetector gjk(&capsule, &box, &simplex, &depth);
        btGjkPairDetector::ClosestPointInput input;
        input.m_transformA = place;
        input.m_transformB.setIdentity();
        btPointCollector closest;
        gjk.getClosestPoints(input, closest, nullptr);
        if (!closest.m_hasResult || closest.m_distance < 0.01f || closest.m_distance > kReach)
            continue;

        const btVector3 up(0, half, 0);
        const auto found = CapsuleBoxCollision::Find(place(up), place(-up), radius, box.getHalfExtentsWithoutMargin(),
                                                     box.getMargin(), kReach);
        ASSERT_GT(found.count, 0) << "trial " << trial;
        EXPECT_NEAR(Deepest(found), SampledGap(place(up), place(-up), radius, box), 1e-4f) << "trial " << trial;
        EXPECT_NEAR(Deepest(found), closest.m_distance, 5e-3f) << "trial " << trial;
        const auto& first = found.at[0];
        EXPECT_GT(first.normal.dot(closest.m_normalOnBInWorld), 0.99f) << "trial " << trial;
        ++compared;
    }
    EXPECT_GT(compared, 500);
}

struct CapsuleCase
{
    const char* name;
    btVector3 a, b;
    int count;
    btVector3 normal;
    btScalar depth; // the deepest contact's
};

// Capsules of radius 0.1 around the box: a face gives both ends of the part above it, an edge or
// an upright capsule one point, a capsule out of reach none, one sunk in is pushed out the top.
TEST(CapsuleBoxCollision, AFaceHoldsBothEndsAndAnEdgeOnePoint)
{
    const btScalar top = kCore.y() + kMargin + 0.1f;
    // Off the edge along its diagonal by the capsule's radius and the margin.
    const btScalar kEdge = (0.1f + kMargin) / std::sqrt(2.0f);
    const CapsuleCase cases[] = {
        {"lying on the top", {-0.5f, top + 0.01f, 0}, {0.5f, top + 0.03f, 0}, 2, {0, 1, 0}, 0.01f},
        {"over the top's edge", {0.5f, top, 0}, {1.5f, top, 0}, 2, {0, 1, 0}, 0.0f},
        {"standing on the top", {0, top + 0.02f, 0}, {0, top + 1.0f, 0}, 1, {0, 1, 0}, 0.02f},
        {"along an edge",
         {kCore.x() + kEdge, kCore.y() + kEdge, -0.5f},
         {kCore.x() + kEdge, kCore.y() + kEdge, 0.5f},
         1,
         {1, 1, 0},
         0.0f},
        {"out of reach", {-0.5f, top + 0.5f, 0}, {0.5f, top + 0.5f, 0}, 0, {0, 1, 0}, 0.0f},
        {"sunk into the top", {-0.5f, top - 0.2f, 0}, {0.5f, top - 0.2f, 0}, 2, {0, 1, 0}, -0.2f},
        {"deep in the middle", {-0.2f, 0.4f, 0}, {0.2f, 0.4f, 0}, 2, {0, 1, 0}, 0.4f - top},
    };
    for (const CapsuleCase& c : cases) {
        SCOPED_TRACE(c.name);
        const auto found = CapsuleBoxCollision::Find(c.a, c.b, 0.1f, kCore, kMargin, kReach);
        ASSERT_EQ(found.count, c.count);
        if (c.count == 0)
            continue;
        EXPECT_NEAR(Deepest(found), c.depth, 1e-4f);
        for (int k = 0; k < found.count; ++k) {
            const auto& contact = found.at[static_cast<size_t>(k)];
            EXPECT_GT(contact.normal.dot(c.normal.normalized()), 0.999f);
            // The point lies on the box's rounded surface, within the face where the normal is one.
            EXPECT_LE(std::fabs(contact.pointOnBox.x()), kCore.x() + kMargin + 1e-5f);
        }
    }
}
