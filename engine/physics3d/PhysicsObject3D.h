#pragma once

#include "engine/physics3d/Collider.h"
#include "engine/physics3d/Rigidbody.h"
#include "engine/physics3d/TreeCompound.h"

#include <btBulletDynamicsCommon.h>

#include <array>
#include <memory>
#include <vector>

namespace engine {

// One Bullet collision object of the 3D world (internal to physics3d): a Rigidbody's compound
// of solid colliders, a static collider, or a trigger collider (on an object of its own, so
// the solver ignores it; it rides along with its body if it has one).
//
// A static or trigger object's shape is its collider's own, placed by `local`. A rigid body's
// shape is a compound holding one compound: the inner one keeps the colliders in the
// body-origin frame and grows child by child in O(1); the outer one only shifts it by the
// centre of mass (Bullet's body frame), so a moving centre costs one transform, not n.
// The inner compound's child tree is rebuilt whole after its children change.
struct PhysicsObject3D
{
    enum class Kind { Static, Dynamic, Kinematic };

    // A child's share of the mass properties: weight (volume) and its weighted inertia
    // tensor about the body origin (xx, yy, zz, xy, xz, yz) for unit density.
    struct ChildMass
    {
        double weight = 0.0;
        std::array<double, 3> moment{};
        std::array<double, 6> tensor{};
    };

    PhysicsObject3D() : outer(true, 1) {}

    Kind kind() const
    {
        if (!rigidbody)
            return Kind::Static;
        return rigidbody->isKinematic() ? Kind::Kinematic : Kind::Dynamic;
    }

    uint32_t id = 0;
    std::unique_ptr<btCollisionObject> object;
    btRigidBody* body = nullptr; // `object` when it is a rigid body
    std::unique_ptr<btDefaultMotionState> motion;
    btCompoundShape outer;
    TreeCompound inner;
    std::vector<Collider*> children; // by inner child index
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<ChildMass> masses;
    Rigidbody* rigidbody = nullptr;
    Collider* collider = nullptr; // the only collider of a static or trigger object
    bool trigger = false;
    bool inWorld = false;
    bool massDirty = false;
    bool usesCompound = false;
    int layer = 0;
    btVector3 com{0, 0, 0};                         // centre of mass in the body-origin frame
    btTransform local = btTransform::getIdentity(); // a lone collider's shape in its frame
    btVector3 preLinear{0, 0, 0};
    btVector3 preAngular{0, 0, 0};
    ChildMass total;
};

} // namespace engine
