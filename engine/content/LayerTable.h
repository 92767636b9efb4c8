#pragma once

#include "engine/content/ConfigAsset.h"

#include <string>
#include <vector>

namespace engine {

// The content's names for the object layers, at resource path "Config/Layers":
//   {"type": "LayerTable", "fields": {"names": ["Default", "TransparentFX", "Ignore Raycast", "",
//                                              "Water", "UI", "", "", "Dot", "Blocking"]}}
// Entry i names layer i; an empty entry leaves the layer unnamed. Templates and scenes may then
// give a layer, and layer-mask fields their layers, by name.
class LayerTable final : public ConfigAsset
{
public:
    static constexpr const char* kPath = "Config/Layers";

    std::vector<std::string> names;

    // Names the layers from the current content root's table (the engine's own names when it
    // has none). Cheap when the root has not changed since the last call; template and scene
    // builders call it before they read any layer.
    static void EnsureApplied();
    static void RegisterType();
};

} // namespace engine
