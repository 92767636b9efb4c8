#pragma once

#include <array>
#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

// The 32 object layers and the bit masks built from them. Layers 0, 1, 2, 4 and 5 carry the
// engine's own names ("Default", "TransparentFX", "Ignore Raycast", "Water", "UI"); a game names
// the rest at start-up (from its content's layer table) and content then refers to layers by name.
struct LayerMask
{
    static constexpr int kLayerCount = 32;

    int value = 0; // bit i set: layer i is in the mask

    constexpr LayerMask() = default;
    constexpr LayerMask(int bits) : value(bits) {}
    constexpr operator int() const { return value; }

    // The layer with this name, or -1 when no layer has it.
    static int NameToLayer(std::string_view name);
    // The layer's name, or empty when it has none (or is out of range).
    static std::string LayerToName(int layer);
    // The mask of these named layers; a name no layer has adds nothing.
    static int GetMask(std::initializer_list<std::string_view> names);

    // Names a layer (0..31); an empty name clears it. False when the layer is out of range or
    // the name already belongs to another layer.
    static bool SetLayerName(int layer, std::string name);
    // Back to the engine's own names only.
    static void ResetLayerNames();
};

} // namespace engine
