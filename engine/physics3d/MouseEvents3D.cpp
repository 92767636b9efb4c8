/*
 * Turns pointer presses and releases into script calls. OnFrameStart finds the collider under the
 * pointer, keeps it in mPressed until the release, and passes the objects listed by Receivers to
 * Send. Objects are held by Ref and checked before use, since a handler may destroy them between
 * two calls.
 */
#include "engine/physics3d/MouseEvents3D.h"

#include "engine/core/Hooks.h"

#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Runtime.h"
#include "engine/input/InputSystem.h"
#include "engine/physics3d/Collider.h"
#include "engine/physics3d/Physics.h"
#include "engine/physics3d/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/services/Log.h"

#include <exception>

#include <vector>

namespace engine {

namespace {

// Each receiving object once: the collider's own, then its body's when that is another object.
std::vector<Ref<GameObject>> Receivers(Collider& collider)
{
    std::vector<Ref<GameObject>> out{&collider.gameObject()};
    if (Rigidbody* body = collider.attachedRigidbody(); body && &body->gameObject() != &collider.gameObject())
        out.emplace_back(&body->gameObject());
    return out;
}

template <typename F> void Send(const std::vector<Ref<GameObject>>& receivers, F&& message)
{
    for (const Ref<GameObject>& object : receivers) {
        // Checked per object as its turn comes, because a handler on the first may have destroyed
        // or deactivated the second.
        if (!object || !object->activeInHierarchy())
            continue;
        for (MonoBehaviour* script : object->GetComponents<MonoBehaviour>())
            if (script && script->enabled()) {
                // Caught per script, so the remaining scripts still get the message.
                try {
                    message(*script);
                } catch (const std::exception& e) {
                    Debug::LogErrorf("a mouse message to '{}' threw: {}", object->name, e.what());
                }
            }
    }
}

} // namespace

MouseEvents3D& MouseEvents3D::Get()
{
    return Runtime::Current().GetOrAddSystem<MouseEvents3D>();
}

Collider* MouseEvents3D::ColliderUnderPointer() const
{
    Camera* camera = Camera::main();
    if (!camera)
        return nullptr;
    const Vector2 screen = Runtime::Current().input().PointerPosition();
    const Vector3 origin = camera->ScreenToWorldPoint({screen.x, screen.y, 0.0f});
    RaycastHit hit;
    if (!Physics::Raycast(origin, {0.0f, 0.0f, 1.0f}, hit))
        return nullptr;
    return hit.collider;
}

void MouseEvents3D::OnFrameStart()
{
    InputSystem& input = Runtime::Current().input();
    if (input.PointerDown()) {
        // A press over nothing stores null, and the release then sends nothing. When press and
        // release fall in the same frame, both blocks run in order.
        mPressed = ColliderUnderPointer();
        if (mPressed)
            Send(Receivers(*mPressed), [](MonoBehaviour& s) { Hooks::OnMouseDown(s); });
    }
    if (input.PointerUp() && mPressed) {
        Collider* pressed = mPressed.Get();
        mPressed = nullptr;
        // Listed before OnMouseUp runs, because a handler may destroy the collider that the list
        // is derived from.
        const std::vector<Ref<GameObject>> receivers = Receivers(*pressed);
        Ref<Collider> handle = pressed;
        Send(receivers, [](MonoBehaviour& s) { Hooks::OnMouseUp(s); });
        // The handle is tested first: with the collider destroyed and nothing under the pointer,
        // two nulls would compare equal and count as a click.
        if (handle && ColliderUnderPointer() == handle.Get())
            Send(receivers, [](MonoBehaviour& s) { Hooks::OnMouseUpAsButton(s); });
    }
}

} // namespace engine
