#pragma once

#include "engine/content/ContentError.h"
#include "engine/core/GameObject.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <string>
#include <string_view>

namespace engine {

// Reads a template file into template objects (outside every scene, never awake).
//
// The format. A template file is one object; every key but "components" and "children" may
// be left out (defaults in brackets):
//
//   {
//     "name": "Level 1",              [the file's name]
//     "tag": "Untagged",              ["Untagged"]
//     "layer": 0,                     [0; 0..31, or a name from the layer table (LayerTable.h)]
//     "active": true,                 [true]
//     "position": [0, 0, 0],          local, [0, 0, 0]
//     "rotation": [0, 0, 90],         local euler angles in degrees, [0, 0, 0]
//     "scale": [1, 1, 1],             local, [1, 1, 1]
//     "components": [
//       {"type": "Rigidbody2D", "fields": {"bodyType": "Static", "mass": 2}},
//       {"type": "EnemyView", "fields": {
//           "speed": 2.5,
//           "lvController": {"ref": ""},                                  the root object
//           "nearEnemy": [{"ref": "Enemies/Enemy (2)", "component": "EnemyView"}],
//           "explosion": {"asset": "Fx/FX_Explosion"},                     another template
//           "hitSound": "Sounds/Hit",                                      an asset by path
//           "tint": "#ff8800"}}
//     ],
//     "children": [
//       {"name": "Enemies", "children": [ ... ]},
//       {"template": "Fx/Smoke", "name": "Smoke", "position": [0, 2, 0]}
//     ]
//   }
//
// Field values: numbers, true/false, strings; vectors as [x, y] / [x, y, z]; rotations as
// euler [x, y, z]; colours as [r, g, b(, a)] in 0..1 or "#rrggbb(aa)"; rects as
// [x, y, width, height]; enums by value name; lists as arrays. A reference to an object of
// the same template is {"ref": "path/of/names/below/the/root"} ("" is the root), with
// "component": "ClassName" to pick one component of that object; {"asset": "Resource/Path"}
// names another template's root; assets (configurations, sounds, pictures) are their
// resource path as a string; null is no reference. Fields not given keep their defaults.
//
// {"template": "Path"} makes a copy of that template in place, renamed and moved by the
// other keys given beside it; comments (// and /* */) are allowed anywhere. An instance may
// also change its copy with "overrides", a list written like "components":
//
//   {"template": "Enemy/Enemy", "name": "E1", "position": [1, 2, 0], "overrides": [
//       {"path": "", "type": "EnemyView", "fields": {
//           "nearEnemy": [{"ref": "E2", "component": "EnemyView"}]}},
//       {"path": "Body", "type": "MeshRenderer", "fields": { ... }},
//       {"path": "Body/Glow", "active": false, "tag": "Enemy", "layer": 2}]}
//
// "path" names an object of the copy ("" or left out: the copy's root), "type" the first
// component of exactly that class on it, "fields" its new values; "active", "tag" and "layer"
// set that object's flags. References in override values are read like every other reference
// of the file that holds the instance, so an instance may point at a sibling instance. Only
// that copy changes: the template and its other copies keep their values.
//
// Problems do not stop the load: an unknown component is left out, an unknown or bad field
// keeps its default, a bad object key is ignored, a bad override is skipped, objects nested deeper than 64 levels are
// left out; each is reported with the file, the object path and the field.
//
// A template holds at most kMaxObjects objects, counting those its template instances copy in.
// A bigger one is not loaded at all (null, with an error saying so): loading is linear in the
// objects, so the cap bounds the time and memory one file may take (200,000 objects of one
// component each load in about a second).
class TemplateLoader
{
public:
    static constexpr size_t kMaxObjects = 200000;

    // The template's root, or null when the text is not a template at all (`errors` says why).
    // `built` runs once the objects exist, before their fields are read (Resources caches the
    // root there, so a template may refer to itself by path).
    static GameObject* Load(std::string_view text, const std::string& file, ContentErrors& errors,
                            const std::function<void(GameObject&)>& built = {});
    static GameObject* Build(const nlohmann::json& doc, const std::string& file, ContentErrors& errors,
                             const std::function<void(GameObject&)>& built = {});
    // "Level 1" for "Level/Level 1".
    static std::string LastSegment(std::string_view path);
};

} // namespace engine
