#pragma once

#include "engine/core/Component.h"
#include "engine/core/Transform.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// A named node of a scene: tag, layer, active flag, a Transform and a list of components.
// Create objects with GameObject::Create or Object::Instantiate; the runtime owns them.
class GameObject final : public Object
{
public:
    // Use Create; public only so the runtime can make_unique it.
    explicit GameObject(std::string name_);
    ~GameObject() override;

    // A new active object in the active scene (under `parent` when given).
    static GameObject& Create(std::string name = "New Game Object", Transform* parent = nullptr);
    // The first active object with this name in the loaded scenes, or null.
    static GameObject* Find(std::string_view name);
    static GameObject* FindWithTag(std::string_view tag);
    static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);

    std::string name;
    std::string tag = "Untagged";
    int layer = 0;

    Transform& transform() const { return *mTransform; }
    bool activeSelf() const { return mActiveSelf; }
    bool activeInHierarchy() const { return mActiveInHierarchy; }
    void SetActive(bool value);
    bool CompareTag(std::string_view t) const { return tag == t; }
    // Scene handle; see SceneManager. Template objects (not in any scene) have kNoScene.
    int sceneHandle() const { return mSceneHandle; }

    template <typename T, typename... Args> T& AddComponent(Args&&... args)
    {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *component;
        AddComponent(std::move(component));
        return ref;
    }
    Component& AddComponent(std::unique_ptr<Component> component);

    template <typename T> T* GetComponent() const
    {
        for (const auto& c : mComponents)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->mDestroyed)
                return t;
        return nullptr;
    }
    template <typename T> std::vector<T*> GetComponents() const
    {
        std::vector<T*> out;
        for (const auto& c : mComponents)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->mDestroyed)
                out.push_back(t);
        return out;
    }
    template <typename T> T* GetComponentInChildren(bool includeInactive = false) const
    {
        if (!includeInactive && !mActiveInHierarchy)
            return nullptr;
        if (auto* t = GetComponent<T>())
            return t;
        for (Transform* child : mTransform->children())
            if (auto* t = child->gameObject().GetComponentInChildren<T>(includeInactive))
                return t;
        return nullptr;
    }
    template <typename T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const
    {
        std::vector<T*> out;
        CollectInChildren<T>(out, includeInactive);
        return out;
    }
    template <typename T> T* GetComponentInParent(bool includeInactive = false) const
    {
        for (Transform* t = mTransform; t; t = t->parent()) {
            GameObject& go = t->gameObject();
            if (!includeInactive && !go.mActiveInHierarchy)
                continue;
            if (auto* c = go.GetComponent<T>())
                return c;
        }
        return nullptr;
    }

    const std::vector<std::unique_ptr<Component>>& components() const { return mComponents; }

    static constexpr int kNoScene = 0;

private:
    friend class Runtime;
    template <typename T> void CollectInChildren(std::vector<T*>& out, bool includeInactive) const
    {
        if (!includeInactive && !mActiveInHierarchy)
            return;
        for (auto* c : GetComponents<T>())
            out.push_back(c);
        for (Transform* child : mTransform->children())
            child->gameObject().CollectInChildren<T>(out, includeInactive);
    }

    std::vector<std::unique_ptr<Component>> mComponents;
    Transform* mTransform = nullptr;
    bool mActiveSelf = true;
    bool mActiveInHierarchy = false;
    bool mWasEverActive = false;
    bool mInLifecycleBatch = false; // waiting in the open lifecycle batch
    int mSceneHandle = kNoScene;
    size_t mRuntimeSlot = 0; // its place in the runtime's object list
};

template <typename T> T* Component::GetComponent() const
{
    return mGameObject->GetComponent<T>();
}
template <typename T> std::vector<T*> Component::GetComponents() const
{
    return mGameObject->GetComponents<T>();
}
template <typename T> T* Component::GetComponentInChildren(bool includeInactive) const
{
    return mGameObject->GetComponentInChildren<T>(includeInactive);
}
template <typename T> T* Component::GetComponentInParent(bool includeInactive) const
{
    return mGameObject->GetComponentInParent<T>(includeInactive);
}
template <typename T> std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const
{
    return mGameObject->GetComponentsInChildren<T>(includeInactive);
}

} // namespace engine
