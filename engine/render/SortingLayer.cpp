/*
 * Maps layer names to their index in one shared list, which serves as the sort key, and remembers
 * which unknown names were already reported.
 */
#include "engine/render/SortingLayer.h"

#include "engine/services/Log.h"

#include <algorithm>
#include <set>

namespace engine {

namespace {
std::vector<std::string>& Layers()
{
    static std::vector<std::string> layers{"Default"};
    return layers;
}
std::set<std::string, std::less<>>& Reported()
{
    static std::set<std::string, std::less<>> reported;
    return reported;
}
} // namespace

void SortingLayer::SetLayers(std::vector<std::string> names)
{
    if (std::find(names.begin(), names.end(), "Default") == names.end())
        names.insert(names.begin(), "Default");
    Layers() = std::move(names);
    // A new list may change which names are unknown, so warnings start afresh.
    Reported().clear();
}

const std::vector<std::string>& SortingLayer::layers()
{
    return Layers();
}

int SortingLayer::GetLayerValueFromName(std::string_view name)
{
    const auto& layers = Layers();
    if (auto it = std::find(layers.begin(), layers.end(), name); it != layers.end())
        return static_cast<int>(it - layers.begin());
    // emplace reports true only on first insertion, which limits the warning to once per name.
    if (Reported().emplace(name).second)
        Debug::LogWarningf("SortingLayer: unknown layer '{}', drawing it as Default", name);
    // Default need not be first: with {"Back", "Default"} an unknown name gives 1.
    return static_cast<int>(std::find(layers.begin(), layers.end(), "Default") - layers.begin());
}

} // namespace engine
