#pragma once

#include "engine/core/Object.h"

#include <string>
#include <vector>

namespace engine {

class GameObject;
class MonoBehaviour;
class Transform;

// Something attached to a game object. The runtime drives its lifecycle:
//   Awake     once, the first time its object is active in the hierarchy (whatever `enabled` says);
//   OnEnable  each time it becomes active and enabled; OnDisable when it stops being either;
//   OnDestroy once, when it is swept after Destroy, and only if it was ever awake.
// Engine components (bodies, colliders, renderers) use the same hooks to join and leave
// their systems. Game scripts derive from MonoBehaviour, which adds the per-frame hooks.
class Component : public Object
{
public:
    GameObject& gameObject() const { return *mGameObject; }
    Transform& transform() const;
    const std::string& name() const;
    const std::string& tag() const;
    bool CompareTag(std::string_view tag) const;

    // The component's own switch; plain components are always enabled.
    virtual bool IsEnabledSelf() const { return true; }
    // Enabled and on an object active in the hierarchy: its OnEnable ran and OnDisable did not.
    bool isActiveAndEnabled() const { return mEnabledCalled; }
    bool IsAwake() const { return mAwoken; }

    template <typename T> T* GetComponent() const;
    template <typename T> std::vector<T*> GetComponents() const;
    template <typename T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <typename T> T* GetComponentInParent(bool includeInactive = false) const;
    template <typename T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;

    // The registered class name (what content files call it); "Component" when unregistered.
    virtual const char* TypeName() const;

protected:
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

private:
    friend class Runtime;
    friend class GameObject;
    // The script this component is, or null: the runtime asks on every add, wake and sleep of
    // a component, and a virtual call costs a fraction of a dynamic_cast.
    virtual MonoBehaviour* AsScript() { return nullptr; }

    GameObject* mGameObject = nullptr;
    bool mAwoken = false;
    bool mEnabledCalled = false;
    bool mDestroyed = false;
};

} // namespace engine
