/*
 * Reads and writes a reference to the configuration asset as a resource path, not as the asset's
 * contents. Reading loads the asset at once, so a bad path fails while the field is being read.
 */
#include "game/core/GameConfig.h"

#include "engine/content/Resources.h"

namespace engine {

bool FieldTraits<std::shared_ptr<const GameConfig>>::FromJson(const nlohmann::json& j,
                                                              std::shared_ptr<const GameConfig>& out, FieldReadContext&,
                                                              std::string& error)
{
    if (j.is_null()) {
        out = nullptr;
        return true;
    }
    // Two forms are accepted: the bare path, or an object such as {"asset": "Config/GameConfig"}.
    const bool wrapped = j.is_object() && j.contains("asset") && j["asset"].is_string();
    if (!j.is_string() && !wrapped) {
        error = "expected a resource path such as \"Config/GameConfig\"";
        return false;
    }
    const std::string path = wrapped ? j["asset"].get<std::string>() : j.get<std::string>();
    // The result goes into a local first, so a failed load leaves out as it was.
    std::shared_ptr<const GameConfig> config = Resources::TryLoad<GameConfig>(path, error);
    if (!config)
        return false;
    out = std::move(config);
    return true;
}

nlohmann::json FieldTraits<std::shared_ptr<const GameConfig>>::ToJson(const std::shared_ptr<const GameConfig>& v,
                                                                      FieldWriteContext&)
{
    // A config without a path cannot be named, so it is written as null, which FromJson reads back
    // as no config.
    if (!v || v->path.empty())
        return nullptr;
    return v->path;
}

} // namespace engine
