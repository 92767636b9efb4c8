/*
 * Builds game objects and hands what concerns the whole scene to the current Runtime: creation,
 * lookup, and notice of changed active flags and added components.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Runtime.h"

namespace engine {

GameObject::GameObject(std::string name_) : name(std::move(name_))
{
    // Room for the transform and a few more: most objects carry one to three components.
    mComponents.reserve(4);
    auto transform = std::make_unique<Transform>();
    // Attached by hand rather than through AddComponent, so the constructor makes no
    // OnComponentAdded call for the transform, which goes in first.
    transform->mGameObject = this;
    mTransform = transform.get();
    mComponents.push_back(std::move(transform));
}

GameObject::~GameObject() = default;

GameObject& GameObject::Create(std::string name, Transform* parent)
{
    return Runtime::Current().CreateGameObject(std::move(name), parent);
}

GameObject* GameObject::Find(std::string_view name)
{
    return Runtime::Current().FindGameObject(name);
}

GameObject* GameObject::FindWithTag(std::string_view t)
{
    auto all = FindGameObjectsWithTag(t);
    return all.empty() ? nullptr : all.front();
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view t)
{
    std::vector<GameObject*> out;
    Runtime::Current().ForEachSceneObject([&](GameObject& go) {
        if (go.mActiveInHierarchy && go.tag == t)
            out.push_back(&go);
    });
    return out;
}

void GameObject::SetActive(bool value)
{
    if (mActiveSelf == value)
        return;
    // Stored before the call, so the runtime finds the new value in the object.
    mActiveSelf = value;
    Runtime::Current().OnActiveSelfChanged(*this);
}

Component& GameObject::AddComponent(std::unique_ptr<Component> component)
{
    // The owner is set before the runtime hears of the component; `ref` stays valid because the
    // move transfers only the pointer.
    component->mGameObject = this;
    Component& ref = *component;
    mComponents.push_back(std::move(component));
    Runtime::Current().OnComponentAdded(ref);
    return ref;
}

} // namespace engine
