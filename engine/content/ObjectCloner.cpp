/*
 * Copies an object tree in two passes. CopyTree first makes the objects and components and records
 * each original with its copy; Clone then sorts that list and copies the fields, with Remap
 * turning each original into its copy by binary search. Since fields come last, a reference may
 * point anywhere in the tree, even at something made later.
 */
#include "engine/content/ObjectCloner.h"

#include "engine/core/Runtime.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/services/Log.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <typeindex>
#include <unordered_set>

namespace engine {

namespace {
// std::less orders pointers to unrelated objects, which plain < does not promise. The sort in
// Clone must use the same order.
bool ByOriginal(const std::pair<const Object*, Object*>& entry, const Object* original)
{
    return std::less<const Object*>{}(entry.first, original);
}

// Unregistered classes are reported once each: a spawner copying one every second would
// otherwise fill the log.
std::unordered_set<std::type_index> gReportedTypes;

std::string ClassName(const Component& c)
{
    const char* mangled = typeid(c).name();
    int status = 0;
    // __cxa_demangle returns a malloc'd buffer, hence std::free; if it fails, the mangled name is
    // used.
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                     std::free);
    return status == 0 && demangled ? demangled.get() : mangled;
}
} // namespace

GameObject& ObjectCloner::Clone(GameObject& original, Transform* parent, std::string rootName)
{
    mCopies.clear();
    mComponents.clear();
    // Sized up front: growing the lists through a big tree moves them again and again.
    size_t objects = 0, components = 0;
    // Dying objects and components are counted too although CopyTree skips them, so this may
    // reserve more than is used.
    std::vector<const Transform*> stack{&original.transform()};
    while (!stack.empty()) {
        const Transform* t = stack.back();
        stack.pop_back();
        ++objects;
        components += t->gameObject().components().size();
        stack.insert(stack.end(), t->children().begin(), t->children().end());
    }
    mCopies.reserve(objects + components);
    mComponents.reserve(components);
    GameObject& root = CopyTree(original, parent, std::move(rootName));
    // Remap searches by halves, so the list must be sorted before the first field is copied.
    std::sort(mCopies.begin(), mCopies.end(),
              [](const auto& a, const auto& b) { return std::less<const Object*>{}(a.first, b.first); });
    for (const ComponentCopy& c : mComponents) {
        // The cast to void gives the address of the whole object, which can differ from its
        // Component part when a class has several bases.
        const void* from = dynamic_cast<const void*>(c.from);
        void* to = dynamic_cast<void*>(c.to);
        for (const FieldInfo& field : c.info->AllFields())
            field.copy(from, to, *this);
    }
    return root;
}

GameObject& ObjectCloner::CopyTree(GameObject& original, Transform* parent, std::string name)
{
    // The child list is read before the copy exists: the copy may be made under the original.
    std::vector<GameObject*> children;
    for (Transform* child : original.transform().children())
        if (!child->gameObject().IsDestroyPending())
            children.push_back(&child->gameObject());
    Runtime& rt = Runtime::Current();
    GameObject& copy = mTarget == Target::Scene ? rt.CreateGameObject(std::move(name), parent)
                                                : rt.CreateTemplateObject(std::move(name), parent);
    copy.tag = original.tag;
    copy.layer = original.layer;
    if (!original.activeSelf())
        copy.SetActive(false);
    const Transform& from = original.transform();
    Transform& to = copy.transform();
    to.SetLocalPosition(from.localPosition());
    to.SetLocalRotation(from.localRotation());
    to.SetLocalScale(from.localScale());
    mCopies.emplace_back(&original, &copy);
    mCopies.emplace_back(&from, &to);

    for (const auto& component : original.components()) {
        const Component& c = *component;
        // The transform's values were copied above, and dying components are left behind.
        if (&c == &from || !c.IsAlive() || c.IsDestroyPending())
            continue;
        const TypeInfo* info = TypeRegistry::Find(typeid(c));
        if (!info || !info->create) {
            // insert tells whether the class is new, so only its first meeting is logged, but the
            // component is skipped each time.
            if (gReportedTypes.insert(typeid(c)).second)
                Debug::LogErrorf("Instantiate: component class '{}' (on '{}') is not registered; copies leave it out",
                                 ClassName(c), original.name);
            continue;
        }
        Component& added = copy.AddComponent(info->create());
        mCopies.emplace_back(&c, &added);
        // The new component holds its default values until Clone copies the fields.
        mComponents.push_back({&c, &added, info});
    }
    for (GameObject* child : children)
        CopyTree(*child, &to, child->name);
    return copy;
}

Object* ObjectCloner::Remap(Object* original) const
{
    if (!original)
        return nullptr;
    const auto it = std::lower_bound(mCopies.begin(), mCopies.end(), original, ByOriginal);
    // An object outside the tree is not in the list and comes back as given; so does a component
    // that was left out of the copy.
    return it == mCopies.end() || it->first != original ? original : it->second;
}

} // namespace engine
