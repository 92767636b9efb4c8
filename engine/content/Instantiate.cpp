/*
 * Every form of Instantiate ends in one Copy function, which takes a copy made ahead or clones the
 * original into the scene, sets its pose and looks up a component's counterpart. The forms differ
 * only in the component and pose they pass.
 */
#include "engine/content/Instantiate.h"

#include "engine/content/CopiesAhead.h"
#include "engine/content/ObjectCloner.h"
#include "engine/core/Runtime.h"
#include "engine/services/Log.h"

#include <optional>

namespace engine {

namespace {

struct Pose
{
    Vector3 position;
    Quaternion rotation;
};

// The copy and the counterpart of `component` when one is given.
std::pair<GameObject*, Component*> Copy(GameObject* original, Component* component, Transform* parent,
                                        bool worldPositionStays, std::optional<Pose> pose)
{
    if (!original || !original->IsAlive()) {
        Debug::LogError("Instantiate: the object to instantiate is null");
        return {nullptr, nullptr};
    }
    Runtime& rt = Runtime::Current();
    // Opened before anything is made, so that Awake and OnEnable wait until the copy is whole and
    // in its final pose.
    Runtime::LifecycleBatch batch(rt);
    ObjectCloner cloner(ObjectCloner::Target::Scene);
    // A copy made ahead leaves this cloner's list empty, so Remap could not find a counterpart in
    // it; a component's object is therefore cloned.
    GameObject* ahead = component ? nullptr : CopiesAhead::Take(*original);
    if (ahead)
        rt.Adopt({ahead}, parent);
    GameObject& copy = ahead ? *ahead : cloner.Clone(*original, parent, original->name + "(Clone)");
    Transform& t = copy.transform();
    if (pose) {
        // With a parent and neither a pose nor worldPositionStays, no branch runs and the local
        // pose already copied stands.
        t.SetPositionAndRotation(pose->position, pose->rotation);
    } else if (!parent || worldPositionStays) {
        t.SetPositionAndRotation(original->transform().position(), original->transform().rotation());
    }
    Component* counterpart = component ? static_cast<Component*>(cloner.Remap(component)) : nullptr;
    if (component && counterpart == component)
        counterpart = nullptr; // an unregistered class: the copy has none
    return {&copy, counterpart};
}

// A null component becomes a null object, which Copy reports.
GameObject* OwnerOf(Component* component)
{
    return component ? &component->gameObject() : nullptr;
}

} // namespace

GameObject* Instantiate(GameObject* original, Transform* parent, bool worldPositionStays)
{
    return Copy(original, nullptr, parent, worldPositionStays, std::nullopt).first;
}

GameObject* Instantiate(GameObject* original, const Vector3& position, const Quaternion& rotation, Transform* parent)
{
    return Copy(original, nullptr, parent, false, Pose{position, rotation}).first;
}

Component* InstantiateComponent(Component* original, Transform* parent, bool worldPositionStays)
{
    return Copy(OwnerOf(original), original, parent, worldPositionStays, std::nullopt).second;
}

Component* InstantiateComponent(Component* original, const Vector3& position, const Quaternion& rotation,
                                Transform* parent)
{
    return Copy(OwnerOf(original), original, parent, false, Pose{position, rotation}).second;
}

} // namespace engine
