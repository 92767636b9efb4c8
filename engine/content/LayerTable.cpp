/*
 * Applies the content root's layer names to LayerMask, once per root. EnsureApplied remembers the
 * root it last handled; for a new one it resets the names and loads the table if its file exists.
 */
#include "engine/content/LayerTable.h"

#include "engine/content/Resources.h"
#include "engine/core/LayerMask.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/services/Log.h"

#include <filesystem>

namespace engine {

void LayerTable::RegisterType()
{
    static const bool registered = [] {
        TypeRegistry::Register<LayerTable>("LayerTable").Field("names", &LayerTable::names);
        return true;
    }();
    (void)registered;
}

void LayerTable::EnsureApplied()
{
    static std::filesystem::path appliedFor;
    static bool applied = false;
    if (applied && appliedFor == Resources::ContentRoot())
        return;
    // Marked before loading, so a broken table is neither read nor logged again until the root
    // changes.
    applied = true;
    appliedFor = Resources::ContentRoot();
    LayerMask::ResetLayerNames();
    RegisterType();
    std::error_code ec;
    if (!std::filesystem::exists(Resources::FileOf(kPath, ".json"), ec))
        return;
    std::string error;
    const auto table = Resources::TryLoad<LayerTable>(kPath, error);
    if (!table) {
        Debug::LogErrorf("Layer names: {}", error);
        return;
    }
    if (table->names.size() > LayerMask::kLayerCount)
        Debug::LogErrorf("Layer names: {} names for {} layers; the rest are ignored", table->names.size(),
                         LayerMask::kLayerCount);
    // With ten names, i runs from 0 to 9 and the layers from 10 up keep what the reset gave them.
    for (int i = 0; i < LayerMask::kLayerCount && i < static_cast<int>(table->names.size()); ++i)
        if (!LayerMask::SetLayerName(i, table->names[i]))
            Debug::LogErrorf("Layer names: '{}' names two layers; layer {} stays unnamed", table->names[i], i);
}

} // namespace engine
