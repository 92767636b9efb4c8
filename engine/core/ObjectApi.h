#pragma once

#include "engine/core/Runtime.h"

#include <vector>

namespace engine {

// The engine's static object operations, as game code calls them.
inline void Destroy(Object* object, float delaySeconds = 0.0f)
{
    if (object)
        Runtime::Current().Destroy(*object, delaySeconds);
}
inline void DestroyImmediate(Object* object)
{
    if (object)
        Runtime::Current().DestroyImmediate(*object);
}
inline void DontDestroyOnLoad(Object* object)
{
    if (object)
        Runtime::Current().DontDestroyOnLoad(*object);
}

// The first live component of type T on an active object of the loaded scenes.
template <typename T> T* FindObjectOfType(bool includeInactive = false)
{
    T* found = nullptr;
    Runtime::Current().ForEachSceneObject([&](GameObject& go) {
        if (found || (!includeInactive && !go.activeInHierarchy()))
            return;
        found = go.GetComponent<T>();
    });
    return found;
}

template <typename T> std::vector<T*> FindObjectsOfType(bool includeInactive = false)
{
    std::vector<T*> out;
    Runtime::Current().ForEachSceneObject([&](GameObject& go) {
        if (!includeInactive && !go.activeInHierarchy())
            return;
        for (T* c : go.GetComponents<T>())
            out.push_back(c);
    });
    return out;
}

} // namespace engine
