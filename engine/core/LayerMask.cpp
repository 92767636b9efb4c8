/*
 * Keeps one process-wide table of layer names, where an empty string marks an unnamed layer.
 * GetMask and SetLayerName look names up through NameToLayer, so they share its exact,
 * case-sensitive match.
 */
#include "engine/core/LayerMask.h"

namespace engine {

namespace {

using NameTable = std::array<std::string, LayerMask::kLayerCount>;

NameTable EngineNames()
{
    NameTable names;
    names[0] = "Default";
    names[1] = "TransparentFX";
    names[2] = "Ignore Raycast";
    names[4] = "Water";
    names[5] = "UI";
    return names;
}

NameTable& Names()
{
    static NameTable names = EngineNames();
    return names;
}

} // namespace

int LayerMask::NameToLayer(std::string_view name)
{
    // Unnamed slots hold empty strings, so without this test an empty name would match the first
    // of them.
    if (name.empty())
        return -1;
    const NameTable& names = Names();
    for (int i = 0; i < kLayerCount; ++i)
        if (names[i] == name)
            return i;
    return -1;
}

std::string LayerMask::LayerToName(int layer)
{
    if (layer < 0 || layer >= kLayerCount)
        return {};
    return Names()[layer];
}

int LayerMask::GetMask(std::initializer_list<std::string_view> names)
{
    int mask = 0;
    // "Default" and "Water" give 1 | 16 = 17; layer 31 sets the sign bit, which makes the mask
    // negative.
    for (std::string_view name : names)
        if (const int layer = NameToLayer(name); layer >= 0)
            mask |= 1 << layer;
    return mask;
}

bool LayerMask::SetLayerName(int layer, std::string name)
{
    if (layer < 0 || layer >= kLayerCount)
        return false;
    // An empty name finds no owner, so several layers can be unnamed at once; a layer may also be
    // given its own name again.
    if (const int owner = NameToLayer(name); owner >= 0 && owner != layer)
        return false;
    Names()[layer] = std::move(name);
    return true;
}

void LayerMask::ResetLayerNames()
{
    Names() = EngineNames();
}

} // namespace engine
