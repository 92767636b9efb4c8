#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/ObjectApi.h"
#include "engine/core/Ref.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <typeinfo>

namespace detail {
// "ControlPool" for ControlPool: the name a created singleton's object carries.
inline std::string SingletonObjectName(const std::type_info& type)
{
    int status = 0;
    std::unique_ptr<char, decltype(&std::free)> demangled(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                          &std::free);
    return status == 0 && demangled ? std::string(demangled.get()) : std::string(type.name());
}
} // namespace detail

// A scene singleton found or created on first access: Instance returns the cached T, or else
// the first active T of the loaded scenes, or else a new object named after T carrying a new T.
// The cache is a handle, so a T destroyed with its scene is looked up (or made) afresh.
template <typename T> class Singleton : public engine::MonoBehaviour
{
public:
    // Null once Destroy was called (the application is shutting down).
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
    // Forgets the cached instance and clears the shut-down mark, so a fresh runtime starts clean.
    static void Reset()
    {
        instance = nullptr;
        _isQuit = false;
    }
    // Marks the application as shutting down: Instance answers null from now on, so objects
    // torn down late cannot create a new singleton.
    static void Destroy() { _isQuit = true; }

protected:
    static inline engine::Ref<T> instance;
    static inline bool _isQuit = false;
};
