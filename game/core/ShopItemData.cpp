/*
 * Reads and writes a shop skin as JSON. FromJson checks each key that is present and hands "mar"
 * to ReadMaterial; a failure at either level puts the key's name before the message, so a bad
 * color reads "mar: color: ...". ToJson writes the same keys back.
 */
#include "game/core/ShopItemData.h"

namespace engine {

namespace {
bool ReadMaterial(const nlohmann::json& j, std::shared_ptr<Material>& out, FieldReadContext& ctx, std::string& error)
{
    // An explicit null removes the material, which differs from leaving "mar" out.
    if (j.is_null()) {
        out = nullptr;
        return true;
    }
    if (!j.is_object()) {
        error = "expected an object with name and color";
        return false;
    }
    // A new Material is built instead of changing the old one, which other holders may share. A
    // name or color left out therefore takes Material's default, not the previous value.
    auto material = std::make_shared<Material>();
    if (j.contains("name") && !FieldTraits<std::string>::FromJson(j["name"], material->name, ctx, error)) {
        error = "name: " + error;
        return false;
    }
    if (j.contains("color") && !FieldTraits<Color>::FromJson(j["color"], material->color, ctx, error)) {
        error = "color: " + error;
        return false;
    }
    out = std::move(material);
    return true;
}
} // namespace

bool FieldTraits<ShopItemData>::FromJson(const nlohmann::json& j, ShopItemData& out, FieldReadContext& ctx,
                                         std::string& error)
{
    if (!j.is_object()) {
        error = "expected an object with itemName, cost and mar";
        return false;
    }
    // Fields are read into a copy, so a failure halfway leaves `out` as it was.
    ShopItemData item = out;
    if (j.contains("itemName") && !FieldTraits<std::string>::FromJson(j["itemName"], item.itemName, ctx, error)) {
        error = "itemName: " + error;
        return false;
    }
    if (j.contains("cost") && !FieldTraits<int>::FromJson(j["cost"], item.cost, ctx, error)) {
        error = "cost: " + error;
        return false;
    }
    if (j.contains("mar") && !ReadMaterial(j["mar"], item.mar, ctx, error)) {
        error = "mar: " + error;
        return false;
    }
    out = std::move(item);
    return true;
}

nlohmann::json FieldTraits<ShopItemData>::ToJson(const ShopItemData& v, FieldWriteContext& ctx)
{
    nlohmann::json out = {{"itemName", v.itemName}, {"cost", v.cost}, {"mar", nullptr}};
    // Without a material "mar" stays null, which ReadMaterial turns back into no material.
    if (v.mar)
        out["mar"] = {{"name", v.mar->name}, {"color", FieldTraits<Color>::ToJson(v.mar->color, ctx)}};
    return out;
}

} // namespace engine
