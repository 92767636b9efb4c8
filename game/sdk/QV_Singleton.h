#pragma once

#include "game/core/Singleton.h"

#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/ObjectApi.h"
#include "engine/core/Ref.h"

namespace QuorvexSDK {

// The layer's found-or-created singleton: Instance() returns the held T, or the first T of the
// loaded scenes, or a new object named after T carrying a new T. Once the held T has been
// destroyed (the application is closing) Instance() answers null for good, so nothing torn
// down late brings the layer back.
template <typename T> class QV_Singleton : public engine::MonoBehaviour
{
public:
    static T* Instance()
    {
        if (_isQuit)
            return nullptr;
        if (instance)
            return instance.Get();
        if (T* found = engine::FindObjectOfType<T>()) {
            instance = found;
            return found;
        }
        auto& created = engine::GameObject::Create(detail::SingletonObjectName(typeid(T))).template AddComponent<T>();
        instance = &created;
        return &created;
    }
    static bool Exists() { return static_cast<bool>(instance); }
    static bool IsQuit() { return _isQuit; }
    // Forgets the instance and the quit mark, so a fresh runtime starts clean (tests).
    static void Reset()
    {
        instance = nullptr;
        _isQuit = false;
    }

protected:
    void OnDestroy() override
    {
        if (instance.Get() == this)
            _isQuit = true;
    }

    static inline engine::Ref<T> instance;
    static inline bool _isQuit = false;
};

} // namespace QuorvexSDK
