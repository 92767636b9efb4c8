#pragma once

#include "engine/core/MonoBehaviour.h"

namespace engine {

// The one way in to a script's contact, trigger and mouse messages from outside the runtime
// (which calls every hook as a friend). Hooks are never public: the physics systems deliver
// contacts and the pointer's presses on colliders through here, and tests that stand in for a
// contact do the same.
class Hooks
{
public:
    static void OnCollisionEnter(MonoBehaviour& b, const Collision& c) { b.OnCollisionEnter(c); }
    static void OnCollisionStay(MonoBehaviour& b, const Collision& c) { b.OnCollisionStay(c); }
    static void OnCollisionExit(MonoBehaviour& b, const Collision& c) { b.OnCollisionExit(c); }
    static void OnTriggerEnter(MonoBehaviour& b, Collider& other) { b.OnTriggerEnter(other); }
    static void OnTriggerStay(MonoBehaviour& b, Collider& other) { b.OnTriggerStay(other); }
    static void OnTriggerExit(MonoBehaviour& b, Collider& other) { b.OnTriggerExit(other); }

    static void OnCollisionEnter2D(MonoBehaviour& b, const Collision2D& c) { b.OnCollisionEnter2D(c); }
    static void OnCollisionStay2D(MonoBehaviour& b, const Collision2D& c) { b.OnCollisionStay2D(c); }
    static void OnCollisionExit2D(MonoBehaviour& b, const Collision2D& c) { b.OnCollisionExit2D(c); }
    static void OnTriggerEnter2D(MonoBehaviour& b, Collider2D& other) { b.OnTriggerEnter2D(other); }
    static void OnTriggerStay2D(MonoBehaviour& b, Collider2D& other) { b.OnTriggerStay2D(other); }
    static void OnTriggerExit2D(MonoBehaviour& b, Collider2D& other) { b.OnTriggerExit2D(other); }

    static void OnMouseDown(MonoBehaviour& b) { b.OnMouseDown(); }
    static void OnMouseUp(MonoBehaviour& b) { b.OnMouseUp(); }
    static void OnMouseUpAsButton(MonoBehaviour& b) { b.OnMouseUpAsButton(); }
};

} // namespace engine
