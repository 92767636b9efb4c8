#pragma once

#include "engine/content/ContentError.h"
#include "engine/core/GameObject.h"

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace engine {

// Scenes from content: the scene "GamePlay" is <content root>/Scenes/GamePlay.json and the
// build list (the order build indices follow) is Scenes/BuildList.json, an array of names:
//   ["Loading", "GamePlay", "Hivora"]
// A scene file lists its root objects, written as in templates (see TemplateLoader.h):
//   {"objects": [
//     {"name": "Main Camera", "components": [{"type": "Camera"}]},
//     {"template": "Level/Level 1", "position": [0, 0, 0]},
//     {"name": "Canvas", "children": [ ... ]}
//   ]}
// A reference in a scene starts with the name of a root object: {"ref": "Canvas/Button"}.
class SceneLoader
{
public:
    // Makes content the SceneManager's source of scenes and reads the build list.
    static void Install();
    static bool Exists(const std::string& name);
    // Whether the scene file is there and reads as JSON; false with `error` ("line 2, column 1:
    // ...") otherwise. A run checks its first scene so, rather than start in an empty one.
    static bool Readable(const std::string& name, std::string& error);
    // Builds the scene file into the active scene (the scene system holds the lifecycle batch);
    // false when there is no such file.
    static bool BuildIntoActiveScene(const std::string& name);
    // Parses the scene file, loads the assets it names and builds it ahead (a background load
    // asks for it while the old scene shows). Parsed scenes are kept while their file's text stays the same, so a
    // scene loaded again (the next level) is only read, not parsed again.
    static void Prepare(const std::string& name);
    // Builds the scene file ahead of its load, as template objects (outside every scene, never
    // awake), and lets go of the scene built ahead before; the next build of that scene takes
    // these objects into it, as if it built them then, while its file's text is the same. A file
    // that reports any problem is not built ahead: its load builds it and reports.
    static void BuildAhead(const std::string& name);
    // The roots built ahead for the scene, empty when none wait: template objects, to read only.
    static std::vector<GameObject*> BuiltAheadRoots(const std::string& name);
    // The roots built from a scene document: live objects of the active scene, or template
    // objects when `asTemplates` (content checks build scenes without waking anything).
    static std::vector<GameObject*> Build(const nlohmann::json& doc, const std::string& file, bool asTemplates,
                                          ContentErrors& errors);
    // The names of Scenes/BuildList.json; false when the file is missing or broken.
    static bool ReadBuildList(std::vector<std::string>& names, ContentErrors& errors);

    static constexpr const char* kBuildListPath = "Scenes/BuildList";
};

} // namespace engine
