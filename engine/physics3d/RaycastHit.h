#pragma once

#include "engine/math/Vector3.h"

namespace engine {

class Collider;
class Rigidbody;
class Transform;

struct RaycastHit
{
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;
    Transform* transform = nullptr; // the body's, or the collider's without one
    Vector3 point;
    Vector3 normal;
    float distance = 0.0f;
};

} // namespace engine
