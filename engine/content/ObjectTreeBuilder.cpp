/*
 * Builds objects from parsed JSON in two phases. Build walks a node and those below it, makes
 * plain objects or clones of templates, sets their tags, layers and poses, and queues component
 * fields; ReadFields then reads the queue, when the objects that references name exist. Problems
 * go to the caller's error list with object path and place, and building goes on with what is
 * left. The queue points into the JSON, so the document must stay alive and unchanged until
 * ReadFields has run.
 */
#include "engine/content/ObjectTreeBuilder.h"

#include "engine/content/LayerTable.h"
#include "engine/content/ObjectCloner.h"
#include "engine/content/Resources.h"
#include "engine/core/Runtime.h"
#include "engine/reflect/FieldTraits.h"
#include "engine/reflect/TypeRegistry.h"

#include <algorithm>
#include <array>
#include <utility>

namespace engine {

namespace {

using nlohmann::json;

// Searched only when NodeKeys has met a key that does not belong, so the usual node skips this
// check.
constexpr std::array kObjectKeys = {"name",     "tag",   "layer",      "active",   "position",
                                    "rotation", "scale", "components", "children", "template"};
constexpr std::array kInstanceKeys = {"template", "name",     "tag",   "layer",    "active",
                                      "position", "rotation", "scale", "overrides"};
// Name and pose are not among them, so a "position" in an override is reported as an unknown key.
constexpr std::array kOverrideKeys = {"path", "type", "fields", "active", "tag", "layer"};

template <size_t N> bool IsOneOf(const std::string& key, const std::array<const char*, N>& keys)
{
    return std::any_of(keys.begin(), keys.end(), [&](const char* k) { return key == k; });
}

// A root has no parent path and gets no leading slash: "" and "Root" give "Root", then "Root" and
// "Enemy" give "Root/Enemy".
std::string Join(const std::string& parentPath, const std::string& name)
{
    return parentPath.empty() ? name : parentPath + "/" + name;
}

std::string Where(const char* list, size_t index)
{
    return std::string(list) + "[" + std::to_string(index) + "]";
}

// Counts the object itself too, so a template without children counts as 1.
size_t CountTree(const Transform& t)
{
    size_t n = 0;
    std::vector<const Transform*> stack{&t};
    while (!stack.empty()) {
        const Transform* at = stack.back();
        stack.pop_back();
        ++n;
        stack.insert(stack.end(), at->children().begin(), at->children().end());
    }
    return n;
}

} // namespace

// The keys an object or template instance node may have, found in one pass over its keys (a
// scene of many objects would otherwise look each one up again and again).
struct ObjectTreeBuilder::NodeKeys
{
    // These point into the node's JSON and live no longer than it does; null means the key is
    // absent.
    const json* name = nullptr;
    const json* templ = nullptr;
    const json* tag = nullptr;
    const json* layer = nullptr;
    const json* active = nullptr;
    const json* position = nullptr;
    const json* rotation = nullptr;
    const json* scale = nullptr;
    const json* components = nullptr;
    const json* children = nullptr;
    const json* overrides = nullptr;
    bool other = false; // a key neither an object nor an instance takes

    explicit NodeKeys(const json& node)
    {
        for (auto it = node.begin(); it != node.end(); ++it) {
            const std::string& key = it.key();
            const json* value = &it.value();
            if (const json** slot = Slot(key))
                *slot = value;
            else
                other = true;
        }
    }

    // Gives the address of the member itself so that the caller can fill it, or null for a key
    // that has no member.
    const json** Slot(std::string_view key)
    {
        // The commonest keys first.
        static constexpr std::pair<std::string_view, const json * NodeKeys::*> kSlots[] = {
            {"name", &NodeKeys::name},         {"components", &NodeKeys::components}, {"children", &NodeKeys::children},
            {"position", &NodeKeys::position}, {"active", &NodeKeys::active},         {"template", &NodeKeys::templ},
            {"rotation", &NodeKeys::rotation}, {"scale", &NodeKeys::scale},           {"tag", &NodeKeys::tag},
            {"layer", &NodeKeys::layer},       {"overrides", &NodeKeys::overrides}};
        for (const auto& [slotKey, member] : kSlots)
            if (key == slotKey)
                return &(this->*member);
        return nullptr;
    }
};

ObjectTreeBuilder::ObjectTreeBuilder(Target target, Paths paths, std::string file, ContentErrors& errors)
    : mTarget(target), mPaths(paths), mFile(std::move(file)), mErrors(errors)
{
    LayerTable::EnsureApplied();
}

void ObjectTreeBuilder::Error(const std::string& object, std::string where, std::string message)
{
    mErrors.push_back({mFile, object, std::move(where), std::move(message)});
}

// Compares with the last path only: components of one object are queued in a row, so they share
// one string. An index is returned because a pointer would dangle when the vector grows.
size_t ObjectTreeBuilder::PendingPath(const std::string& path)
{
    if (mPendingPaths.empty() || mPendingPaths.back() != path)
        mPendingPaths.push_back(path);
    return mPendingPaths.size() - 1;
}

// Counts objects before they are made. With a limit of 100 and 98 made, an instance of 5 brings
// the count to 103, is reported and refused. The count is not taken back, so later calls stop at
// the first test and the error appears once.
bool ObjectTreeBuilder::Make(size_t count, const std::string& path)
{
    if (overLimit())
        return false;
    mObjectsMade += count;
    if (!overLimit())
        return true;
    Error(path, "", "more than " + std::to_string(mObjectLimit) + " objects; not loaded");
    return false;
}

GameObject* ObjectTreeBuilder::Build(const json& node, Transform* parent, const std::string& defaultName)
{
    const std::string parentPath;
    GameObject* root = BuildNode(node, parent, parentPath, defaultName, 1);
    // FindObject resolves paths from these roots, so the roots that references name must be built
    // before ReadFields runs. A root that could not be made is not kept.
    if (root)
        mRoots.emplace_back(root);
    return root;
}

// Makes one node and, by calling itself, the nodes below it. Null means the node was not made, and
// then nothing below it is either.
GameObject* ObjectTreeBuilder::BuildNode(const json& node, Transform* parent, const std::string& parentPath,
                                         const std::string& defaultName, int depth)
{
    if (!node.is_object()) {
        // A node that is no object has no name to show, so the error gives the parent's path and
        // the default name, such as children[2].
        Error(parentPath, defaultName, ExpectedGot("an object", node));
        return nullptr;
    }
    const NodeKeys keys(node);
    // A name of the wrong type is reported and then treated as missing, so the object is still
    // made.
    const bool named = keys.name && keys.name->is_string();
    if (keys.name && !named)
        Error(Join(parentPath, defaultName), "name", ExpectedGot("a string", *keys.name));
    std::string name = named ? keys.name->get_ref<const std::string&>() : defaultName;
    const std::string path = Join(parentPath, name);
    // A root is at depth 1, so exactly kMaxObjectDepth levels are allowed. The test comes before
    // anything is made and bounds this recursion.
    if (depth > kMaxObjectDepth) {
        Error(path, "",
              "objects nested deeper than " + std::to_string(kMaxObjectDepth) +
                  " levels; this one and everything below it are left out");
        return nullptr;
    }
    // An instance needs to know whether the node gave a name, because otherwise the copy keeps the
    // template's own.
    if (keys.templ)
        return BuildInstance(node, keys, named, parent, path, name);

    if (!Make(1, path))
        return nullptr;
    Runtime& rt = Runtime::Current();
    // The name is moved away here; path was joined from it earlier and serves all later errors.
    GameObject& object = mTarget == Target::Scene ? rt.CreateGameObject(std::move(name), parent)
                                                  : rt.CreateTemplateObject(std::move(name), parent);
    // "overrides" has a slot in NodeKeys, so it does not set `other`, yet only instances take it;
    // hence the second test.
    if (keys.other || keys.overrides)
        for (const auto& [key, value] : node.items())
            if (!IsOneOf(key, kObjectKeys))
                Error(path, "", "unknown key '" + key + "'");
    ApplyObjectKeys(object, keys, path);
    if (keys.components)
        AddComponents(object, *keys.components, path);
    if (const json* children = keys.children) {
        if (!children->is_array()) {
            Error(path, "children", ExpectedGot("an array of objects", *children));
        } else {
            // A child without a name is called after its place, children[0] for the first. The
            // result is ignored, so a child that fails does not stop its siblings.
            for (size_t i = 0; i < children->size(); ++i)
                BuildNode((*children)[i], &object.transform(), path, "children[" + std::to_string(i) + "]", depth + 1);
        }
    }
    return &object;
}

// Clones the template, then applies the node's own keys to the clone's root and the overrides
// after them, so that the node's values replace the template's.
GameObject* ObjectTreeBuilder::BuildInstance(const json& node, const NodeKeys& keys, bool named, Transform* parent,
                                             const std::string& path, const std::string& name)
{
    const json& ref = *keys.templ;
    if (!ref.is_string()) {
        Error(path, "template", ExpectedGot("a resource path", ref));
        return nullptr;
    }
    if (keys.other || keys.components || keys.children)
        for (const auto& [key, value] : node.items())
            if (!IsOneOf(key, kInstanceKeys))
                Error(path, "",
                      key == "components" || key == "children"
                          ? "a template instance takes no '" + key + "'; change the template instead"
                          : "unknown key '" + key + "'");
    std::string error;
    GameObject* original = LoadTemplate(ref.get<std::string>(), error);
    if (!original) {
        Error(path, "template", error);
        return nullptr;
    }
    // The template's whole tree is counted before cloning, so an instance that would pass the
    // limit is left out entirely, not cut short.
    if (!Make(CountTree(original->transform()), path))
        return nullptr;
    ObjectCloner cloner(mTarget == Target::Scene ? ObjectCloner::Target::Scene : ObjectCloner::Target::Template);
    // An unnamed instance takes the name of the template's root, while its errors still show the
    // default name that path was joined from.
    GameObject& copy = cloner.Clone(*original, parent, named ? name : original->name);
    ApplyObjectKeys(copy, keys, path);
    if (keys.overrides)
        ApplyOverrides(copy, *keys.overrides, path);
    return &copy;
}

// Each entry stands alone: a bad one is reported and skipped, and the next is still applied.
// Entries keep their order through the queue, so of two that set the same field the later is read
// last.
void ObjectTreeBuilder::ApplyOverrides(GameObject& copy, const json& list, const std::string& path)
{
    if (!list.is_array()) {
        Error(path, "overrides", ExpectedGot("an array", list));
        return;
    }
    for (size_t i = 0; i < list.size(); ++i) {
        const json& entry = list[i];
        const std::string where = Where("overrides", i);
        if (!entry.is_object()) {
            Error(path, where, ExpectedGot("{\"path\": \"Child\", \"type\": \"ClassName\", \"fields\": {...}}", entry));
            continue;
        }
        for (const auto& [key, value] : entry.items())
            if (!IsOneOf(key, kOverrideKeys))
                Error(path, where, "unknown key '" + key + "'");
        GameObject* target = &copy;
        std::string targetPath = path;
        // A missing or empty path means the instance's root.
        if (auto it = entry.find("path"); it != entry.end()) {
            if (!it->is_string()) {
                Error(path, where + ".path", ExpectedGot("a path of names below the instance", *it));
                continue;
            }
            const std::string& sub = it->get_ref<const std::string&>();
            if (!sub.empty()) {
                // The search starts below the root, so the path leaves out the root's name:
                // "Enemy/Gun", not "Root/Enemy/Gun".
                Transform* found = copy.transform().Find(sub);
                if (!found) {
                    Error(path, where + ".path", "no object '" + sub + "' in the instance");
                    continue;
                }
                target = &found->gameObject();
                targetPath = Join(path, sub);
            }
        }
        // Built from an empty object, so no slot points into that temporary; the loop fills only
        // the three keys an override may set.
        NodeKeys objectKeys(json::object());
        for (const char* key : {"active", "tag", "layer"})
            if (auto it = entry.find(key); it != entry.end())
                *objectKeys.Slot(key) = &*it;
        // Takes effect at once, unlike the fields, which wait for ReadFields.
        ApplyObjectKeys(*target, objectKeys, targetPath);
        auto type = entry.find("type");
        auto fields = entry.find("fields");
        // An entry may change just the active flag, tag or layer, so a missing type is an error
        // only when there are fields.
        if (type == entry.end()) {
            if (fields != entry.end())
                Error(targetPath, where, "fields need the \"type\" of the component they belong to");
            continue;
        }
        if (!type->is_string()) {
            Error(targetPath, where + ".type", ExpectedGot("a component class name", *type));
            continue;
        }
        const std::string& typeName = type->get_ref<const std::string&>();
        const TypeInfo* info = TypeRegistry::Find(typeName);
        if (!info) {
            Error(targetPath, where, "unknown component '" + typeName + "'");
            continue;
        }
        Component* component = nullptr;
        // Looks for the exact class: a component of a derived class does not match, and of two of
        // the same class the first is taken.
        for (const auto& candidate : target->components())
            if (typeid(*candidate) == info->type) {
                component = candidate.get();
                break;
            }
        if (!component) {
            Error(targetPath, where, "object '" + target->name + "' has no " + typeName);
            continue;
        }
        if (fields == entry.end())
            continue;
        if (!fields->is_object()) {
            Error(targetPath, where + " " + typeName + ".fields", ExpectedGot("an object", *fields));
            continue;
        }
        // Read with the rest of the tree's fields, so references name objects of the enclosing
        // template or scene, sibling instances included.
        mPending.push_back({Ref<Component>(component), &*fields, PendingPath(targetPath), "overrides", i, &typeName});
    }
}

// Changes only what the node gives: an absent or unreadable key leaves the object's value, which
// for an instance is the template's.
void ObjectTreeBuilder::ApplyObjectKeys(GameObject& object, const NodeKeys& keys, const std::string& path)
{
    // Keys read through the field readers, so they explain bad values the same way.
    auto read = [&](const json* given, const char* key, auto& value) {
        if (!given)
            return false;
        std::string error;
        // The type of `value` picks the reader, so one lambda serves strings, numbers, vectors and
        // rotations. True means the key was given and read.
        if (FieldTraits<std::decay_t<decltype(value)>>::FromJson(*given, value, *this, error))
            return true;
        Error(path, key, error);
        return false;
    };
    std::string tag;
    if (read(keys.tag, "tag", tag))
        object.tag = tag;
    // A string is taken as a layer name and anything else is read as a number. An absent layer
    // also reaches the second branch, where read returns false without an error.
    if (keys.layer && keys.layer->is_string()) {
        const int layer = LayerMask::NameToLayer(keys.layer->get<std::string>());
        if (layer >= 0)
            object.layer = layer;
        else
            Error(path, "layer", "no layer is named " + DescribeJson(*keys.layer));
    } else if (int layer = 0; read(keys.layer, "layer", layer)) {
        if (layer >= 0 && layer < LayerMask::kLayerCount)
            object.layer = layer;
        else
            Error(path, "layer", "expected a layer from 0 to 31, got " + std::to_string(layer));
    }
    bool active = true;
    if (read(keys.active, "active", active))
        object.SetActive(active);
    Transform& t = object.transform();
    Vector3 position;
    if (read(keys.position, "position", position))
        t.SetLocalPosition(position);
    Quaternion rotation;
    if (read(keys.rotation, "rotation", rotation))
        t.SetLocalRotation(rotation);
    Vector3 scale = Vector3::one();
    if (read(keys.scale, "scale", scale))
        t.SetLocalScale(scale);
}

// Adds components in list order with their default values and queues their fields. An entry that
// cannot be used is reported and skipped.
void ObjectTreeBuilder::AddComponents(GameObject& object, const json& list, const std::string& path)
{
    if (!list.is_array()) {
        Error(path, "components", ExpectedGot("an array", list));
        return;
    }
    for (size_t i = 0; i < list.size(); ++i) {
        const json& entry = list[i];
        // One pass over the entry's keys: its type, its fields, and whether it has others.
        const json* typeKey = nullptr;
        const json* fields = nullptr;
        bool otherKeys = false;
        if (entry.is_object())
            for (auto it = entry.begin(); it != entry.end(); ++it) {
                if (it.key() == "type")
                    typeKey = &it.value();
                else if (it.key() == "fields")
                    fields = &it.value();
                else
                    otherKeys = true;
            }
        // An entry that is no object leaves typeKey null, so this one test catches it along with a
        // missing type and a type that is no string.
        if (!typeKey || !typeKey->is_string()) {
            Error(path, Where("components", i), ExpectedGot("{\"type\": \"ClassName\", \"fields\": {...}}", entry));
            continue;
        }
        const std::string& type = typeKey->get_ref<const std::string&>();
        // Extra keys are reported, but the component is still added.
        if (otherKeys)
            for (const auto& [key, value] : entry.items())
                if (key != "type" && key != "fields")
                    Error(path, Where("components", i) + " " + type,
                          "unknown key '" + key + "' (fields go in \"fields\")");
        const TypeInfo* info = TypeRegistry::Find(type);
        if (!info) {
            Error(path, Where("components", i), "unknown component '" + type + "'");
            continue;
        }
        // The registry also holds classes that are not components, such as LayerTable; only a
        // class with a factory can be added.
        if (!info->create) {
            Error(path, Where("components", i), "'" + type + "' is not a component that can be created");
            continue;
        }
        Component& component = object.AddComponent(info->create());
        // Without fields the defaults stand and nothing is queued.
        if (!fields)
            continue;
        if (!fields->is_object()) {
            Error(path, Where("components", i) + " " + type + ".fields", ExpectedGot("an object", *fields));
            continue;
        }
        mPending.push_back({Ref<Component>(&component), fields, PendingPath(path), "components", i, &type});
    }
}

// Reads the queued fields in the order they were queued, then empties the queue. The roots are
// kept, and a field that fails does not stop those after it.
void ObjectTreeBuilder::ReadFields()
{
    // The tree may have changed since the index was last filled, and stale entries would lead
    // references to the wrong object.
    mChildIndex.clear();
    for (const PendingComponent& pending : mPending) {
        // Null when the component was destroyed between queueing and now.
        Component* component = pending.component.Get();
        if (!component)
            continue;
        const TypeInfo* info = TypeRegistry::Find(typeid(*component));
        // As in ObjectCloner, the field functions take the address of the whole object, not of its
        // Component part.
        void* self = dynamic_cast<void*>(component);
        const std::string& objectPath = mPendingPaths[pending.objectPath];
        // Builds the place, such as overrides[0] EnemyView.speed, only when an error needs it, so
        // good fields cost no strings.
        const auto where = [&](const std::string& key) {
            return Where(pending.list, pending.index) + " " + *pending.type + "." + key;
        };
        for (const auto& [key, value] : pending.fields->items()) {
            const FieldInfo* field = info ? info->FindField(key) : nullptr;
            if (!field) {
                Error(objectPath, where(key), "unknown field");
                continue;
            }
            std::string error;
            if (!field->read(self, value, *this, error))
                Error(objectPath, where(key), error);
        }
    }
    mPending.clear();
    mPendingPaths.clear();
    mChildIndex.clear();
}

// Finds the object a path names. In a template "Gun/Muzzle" starts below the first root and "" is
// that root; otherwise the first name picks the root, so "Level/Gun" finds the root "Level" and
// then "Gun" below it. On failure it returns null and fills `error`.
GameObject* ObjectTreeBuilder::FindObject(std::string_view path, std::string& error)
{
    GameObject* root = nullptr;
    std::string_view rest = path;
    if (mPaths == Paths::FromTemplateRoot) {
        root = mRoots.empty() ? nullptr : mRoots.front().Get();
    } else {
        const size_t slash = path.find('/');
        const std::string_view first = path.substr(0, slash);
        // Without a slash the path is the root's name alone and nothing is left to search below
        // it.
        rest = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        // Of several roots with one name the first built wins; roots destroyed since are passed
        // over.
        for (const auto& candidate : mRoots)
            if (candidate && candidate->name == first) {
                root = candidate.Get();
                break;
            }
    }
    if (root && rest.empty())
        return root;
    if (root)
        if (Transform* found = FindBelow(root->transform(), rest))
            return &found->gameObject();
    error = "no object '" + std::string(path) + "' here";
    return nullptr;
}

// Walks the path name by name. An object's children are indexed by name on the first visit, so
// many references through one parent do not scan its children again.
Transform* ObjectTreeBuilder::FindBelow(Transform& from, std::string_view path)
{
    Transform* current = &from;
    // A trailing slash leaves nothing to look up, so "A/" finds the same object as "A".
    while (!path.empty()) {
        const size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        auto [index, fresh] = mChildIndex.try_emplace(current);
        // try_emplace keeps the entry already there, so of children with the same name the first
        // is found.
        if (fresh)
            for (Transform* child : current->children())
                index->second.try_emplace(child->gameObject().name, child);
        const auto it = index->second.find(part);
        if (it == index->second.end())
            return nullptr;
        current = it->second;
        if (slash == std::string_view::npos)
            break;
        path.remove_prefix(slash + 1);
    }
    return current;
}

GameObject* ObjectTreeBuilder::LoadTemplate(std::string_view path, std::string& error)
{
    return Resources::LoadTemplate(path, error);
}

} // namespace engine
