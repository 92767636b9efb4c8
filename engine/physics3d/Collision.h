#pragma once

#include "engine/math/Vector3.h"

#include <vector>

namespace engine {

class Collider;
class Rigidbody;
class GameObject;
class Transform;

// One point of a 3D contact; `normal` points from the other collider towards this one.
struct ContactPoint
{
    Vector3 point;
    Vector3 normal;
    float separation = 0.0f;
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
};

// What a 3D collision message tells its receiver (the body's object). `collider` is the other
// collider actually touched, which may sit on a child of the other body; `gameObject` and
// `transform` are the other body's owner, or that collider's object when it has no body.
// Pointers are valid for the duration of the message only.
class Collision
{
public:
    Collider* collider = nullptr;
    Collider* thisCollider = nullptr;
    Rigidbody* rigidbody = nullptr;
    GameObject* gameObject = nullptr;
    Transform* transform = nullptr;
    // The other side's velocity minus the receiver's, when the pair started touching.
    Vector3 relativeVelocity;
    std::vector<ContactPoint> contacts;

    int contactCount() const { return static_cast<int>(contacts.size()); }
    ContactPoint GetContact(int index) const { return contacts.at(static_cast<size_t>(index)); }
};

} // namespace engine
