#pragma once

#include "engine/content/ContentError.h"
#include "engine/core/GameObject.h"
#include "engine/reflect/FieldContext.h"

#include <nlohmann/json.hpp>

#include <string>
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
    void ReadFields();

    GameObject* FindObject(std::string_view path, std::string& error) override;
    GameObject* LoadTemplate(std::string_view path, std::string& error) override;

private:
    struct PendingComponent
    {
        Ref<Component> component;
        const nlohmann::json* fields;
        std::string objectPath;
        std::string where; // "components[1] EnemyView"
    };

    GameObject* BuildNode(const nlohmann::json& node, Transform* parent, const std::string& parentPath,
                          const std::string& defaultName, int depth);
    GameObject* BuildInstance(const nlohmann::json& node, Transform* parent, const std::string& path,
                              const std::string& name);
    // The instance's "overrides": object keys at once, fields with the tree's other fields.
    void ApplyOverrides(GameObject& copy, const nlohmann::json& list, const std::string& path);
    void ApplyObjectKeys(GameObject& object, const nlohmann::json& node, const std::string& path);
    void AddComponents(GameObject& object, const nlohmann::json& list, const std::string& path);
    void Error(const std::string& object, std::string where, std::string message);

    Target mTarget;
    Paths mPaths;
    std::string mFile;
    ContentErrors& mErrors;
    std::vector<Ref<GameObject>> mRoots;
    std::vector<PendingComponent> mPending;
};

} // namespace engine
