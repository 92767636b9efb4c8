#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The ordered list of sorting layers: renderers on a later layer draw over earlier ones
// whatever their order in layer. "Default" always exists; names not in the list sort as
// "Default" (and are reported once).
struct SortingLayer
{
    // Replaces the list; "Default" is kept (added first when missing).
    static void SetLayers(std::vector<std::string> names);
    static const std::vector<std::string>& layers();
    // Position of the layer in the list; Default's position for unknown names.
    static int GetLayerValueFromName(std::string_view name);
};

} // namespace engine
