#pragma once

#include "engine/content/ContentError.h"
#include "engine/core/GameObject.h"
#include "engine/reflect/FieldContext.h"

#include <nlohmann/json.hpp>

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {

// Builds objects from their JSON description (the format is in TemplateLoader.h) in two
// passes: Build makes every object and component of the tree, ReadFields then reads the
// fields, so a reference may name any object of the tree, before or after it. Problems are
// collected, and the build goes on without the broken piece.
class ObjectTreeBuilder final : public FieldReadContext
{
public:
    static constexpr int kMaxObjectDepth = 64;

    enum class Target { Template, Scene };
    // How "ref" paths are read: from the one template root ("" is the root, "Body/Wheel" a
    // descendant), or from a scene's roots ("Canvas/Button": root "Canvas", its child).
    enum class Paths { FromTemplateRoot, FromSceneRoots };
    ObjectTreeBuilder(Target target, Paths paths, std::string file, ContentErrors& errors);

    // One object (or template instance) and its subtree under `parent`; null when nothing was
    // made. `defaultName` names an object that gives none.
    GameObject* Build(const nlohmann::json& node, Transform* parent, const std::string& defaultName);
    // Stops making objects past `count` (template copies included); overLimit() tells.
    void LimitObjects(size_t count) { mObjectLimit = count; }
    bool overLimit() const { return mObjectsMade > mObjectLimit; }
    void ReadFields();

    GameObject* FindObject(std::string_view path, std::string& error) override;
    GameObject* LoadTemplate(std::string_view path, std::string& error) override;

private:
    struct NodeKeys;
    // Where a pending component came from, for its errors: "components[1] EnemyView". Kept in
    // pieces and spelled out only when an error is told, as most loads tell none.
    struct PendingComponent
    {
        Ref<Component> component;
        const nlohmann::json* fields;
        size_t objectPath; // in mPendingPaths
        const char* list;  // "components" or "overrides"
        size_t index;
        const std::string* type;
    };

    GameObject* BuildNode(const nlohmann::json& node, Transform* parent, const std::string& parentPath,
                          const std::string& defaultName, int depth);
    GameObject* BuildInstance(const nlohmann::json& node, const NodeKeys& keys, bool named, Transform* parent,
                              const std::string& path, const std::string& name);
    // The instance's "overrides": object keys at once, fields with the tree's other fields.
    void ApplyOverrides(GameObject& copy, const nlohmann::json& list, const std::string& path);
    void ApplyObjectKeys(GameObject& object, const NodeKeys& keys, const std::string& path);
    void AddComponents(GameObject& object, const nlohmann::json& list, const std::string& path);
    void Error(const std::string& object, std::string where, std::string message);
    // The index in mPendingPaths of `path`, added unless it is the last one there.
    size_t PendingPath(const std::string& path);
    // Counts `count` more objects; false, with one error, once past the limit.
    bool Make(size_t count, const std::string& path);
    // Transform::Find through a name index of each parent searched, so a reference costs its
    // path's length rather than the children it passes (a flat list of many thousands).
    Transform* FindBelow(Transform& from, std::string_view path);

    Target mTarget;
    Paths mPaths;
    std::string mFile;
    ContentErrors& mErrors;
    std::vector<Ref<GameObject>> mRoots;
    std::vector<PendingComponent> mPending;
    std::vector<std::string> mPendingPaths;
    size_t mObjectLimit = static_cast<size_t>(-1);
    size_t mObjectsMade = 0;
    // First child of each name, per parent searched; built as fields are read, when the tree
    // no longer changes.
    std::unordered_map<const Transform*, std::unordered_map<std::string_view, Transform*>> mChildIndex;
};

} // namespace engine
