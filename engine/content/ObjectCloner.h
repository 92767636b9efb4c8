#pragma once

#include "engine/core/GameObject.h"
#include "engine/reflect/FieldContext.h"

#include <string>
#include <utility>
#include <vector>

namespace engine {

struct TypeInfo;

// Copies a tree of objects: names, tags, layers, active flags, local transforms and every
// registered field of every component. References to objects and components inside the
// tree are pointed at the copy's own; references outside it are kept. Component classes
// that are not registered cannot be copied: they are left out, with one error per class.
//
// Scene copies are made as live objects (callers open a LifecycleBatch so Awake and
// OnEnable wait until the whole copy exists); template copies as template objects.
class ObjectCloner final : public CloneContext
{
public:
    enum class Target { Scene, Template };

    explicit ObjectCloner(Target target) : mTarget(target) {}

    // The copy's root, under `parent` (null: a root of the active scene, or a template root).
    GameObject& Clone(GameObject& original, Transform* parent, std::string rootName);
    Object* Remap(Object* original) const override;

private:
    GameObject& CopyTree(GameObject& original, Transform* parent, std::string name);

    Target mTarget;
    // Each original and its copy, sorted by original once the tree is copied: one allocation
    // for the whole tree, where a map would make one per object and component.
    std::vector<std::pair<const Object*, Object*>> mCopies;
    struct ComponentCopy
    {
        const Component* from;
        Component* to;
        const TypeInfo* info;
    };
    std::vector<ComponentCopy> mComponents;
};

} // namespace engine
