#pragma once

#include "engine/math/Vector2.h"

#include <vector>

namespace engine {

class Collider2D;
class Rigidbody2D;
class GameObject;
class Transform;

// One point of a 2D contact. `normal` points from the other collider towards the receiver's.
struct ContactPoint2D
{
    Vector2 point;
    Vector2 normal;
    float separation = 0.0f;
};

// What a 2D collision message tells its receiver. Naming follows the engine the game was
// written for: `collider` is the OTHER collider and `otherCollider` the receiver's own.
// `gameObject` and `transform` are the other body's owner, or the other collider's object
// when it has no body. Pointers are valid for the duration of the message only.
class Collision2D
{
public:
    Collider2D* collider = nullptr;
    Collider2D* otherCollider = nullptr;
    Rigidbody2D* rigidbody = nullptr;
    Rigidbody2D* otherRigidbody = nullptr;
    GameObject* gameObject = nullptr;
    Transform* transform = nullptr;
    // The other side's velocity minus the receiver's, at the first contact.
    Vector2 relativeVelocity;
    std::vector<ContactPoint2D> contacts;

    int contactCount() const { return static_cast<int>(contacts.size()); }
    ContactPoint2D GetContact(int index) const { return contacts.at(static_cast<size_t>(index)); }
};

} // namespace engine
