#pragma once

#include <BulletCollision/CollisionDispatch/btActivatingCollisionAlgorithm.h>
#include <btBulletCollisionCommon.h>

#include <array>

namespace engine {

// Contacts between a capsule and a box (internal to physics3d), in closed form. Every dot of a
// stroke is a capsule and most of a level is boxes, and the general convex pair path (GJK) was
// most of a step whenever a body rested: it finds one point a step and lets the manifold gather
// the rest over frames. Here the closest points of the capsule's core segment and the box's core
// are found directly; a capsule over a face gets the face's normal at both ends of the part of
// it above the face, so a dot lying on a floor is held by two points from its first step. The
// box keeps Bullet's rounded margin, as the general path sees it.
class CapsuleBoxCollision final : public btActivatingCollisionAlgorithm
{
public:
    CapsuleBoxCollision(const btCollisionAlgorithmConstructionInfo& ci, const btCollisionObjectWrapper* body0,
                        const btCollisionObjectWrapper* body1, bool swapped);
    ~CapsuleBoxCollision() override;

    void processCollision(const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1,
                          const btDispatcherInfo& info, btManifoldResult* result) override;
    btScalar calculateTimeOfImpact(btCollisionObject*, btCollisionObject*, const btDispatcherInfo&,
                                   btManifoldResult*) override
    {
        return 1;
    }
    void getAllContactManifolds(btManifoldArray& manifolds) override
    {
        if (mManifold && mOwnManifold)
            manifolds.push_back(mManifold);
    }

    struct CreateFunc : btCollisionAlgorithmCreateFunc
    {
        btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& ci,
                                                       const btCollisionObjectWrapper* body0,
                                                       const btCollisionObjectWrapper* body1) override;
    };

    // One contact in the box's frame: the normal points from the box towards the capsule, the
    // point lies on the box's surface, and depth is the separation (negative when they overlap).
    struct Contact
    {
        btVector3 normal;
        btVector3 pointOnBox;
        btScalar depth;
    };
    struct Contacts
    {
        std::array<Contact, 2> at;
        int count = 0;
    };
    // The segment from a to b with `radius` against a box centred at the origin with core
    // half extents `core` and a rounded `margin`; contacts separated by more than `reach` are
    // left out.
    static Contacts Find(const btVector3& a, const btVector3& b, btScalar radius, const btVector3& core,
                         btScalar margin, btScalar reach);

private:
    btPersistentManifold* mManifold = nullptr;
    bool mOwnManifold = false;
    bool mSwapped = false;
};

} // namespace engine
