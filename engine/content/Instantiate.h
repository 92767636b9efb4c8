#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

#include <type_traits>

namespace engine {

// Copies a template (from Resources::Load) or a live scene object into the active scene, or
// under `parent`. Everything registered is copied (see ObjectCloner); references inside the
// copied tree point at the copy's own objects, references outside it stay as they are. The
// copy's root is named after the original with "(Clone)" appended.
//
// Awake and OnEnable of the copy's active objects run inside the call, after the whole copy
// exists; an inactive copy wakes when it is first activated. Start comes later, before the
// component's first Update.
//
// Without a parent the copy takes the original's world pose. With one, the original's local
// pose is applied under the parent, or its world pose when `worldPositionStays` is true.
// A null original logs an error and returns null. A copy of the template made ahead (see
// CopiesAhead) is taken when one waits.
GameObject* Instantiate(GameObject* original, Transform* parent = nullptr, bool worldPositionStays = false);
// The copy placed at a world position and rotation.
GameObject* Instantiate(GameObject* original, const Vector3& position, const Quaternion& rotation,
                        Transform* parent = nullptr);

// Copies the component's whole object and returns the copy's counterpart of the component.
Component* InstantiateComponent(Component* original, Transform* parent, bool worldPositionStays);
Component* InstantiateComponent(Component* original, const Vector3& position, const Quaternion& rotation,
                                Transform* parent);

template <typename T>
requires std::is_base_of_v<Component, T> T* Instantiate(T* original, Transform* parent = nullptr,
                                                        bool worldPositionStays = false)
{
    return static_cast<T*>(InstantiateComponent(original, parent, worldPositionStays));
}

template <typename T>
requires std::is_base_of_v<Component, T> T* Instantiate(T* original, const Vector3& position,
                                                        const Quaternion& rotation, Transform* parent = nullptr)
{
    return static_cast<T*>(InstantiateComponent(original, position, rotation, parent));
}

} // namespace engine
