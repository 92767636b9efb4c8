#pragma once

#include "engine/reflect/FieldTraits.h"
#include "engine/render/Material.h"

#include <memory>
#include <string>

// One skin of the shop.
struct ShopItemData
{
    std::string itemName;                  // shown in the shop
    int cost = 0;                          // coins
    std::shared_ptr<engine::Material> mar; // given to every dot of the drawn body while in use
};

namespace engine {
// {"itemName": "Classic", "cost": 0, "mar": {"name": "Dot_Classic", "color": "#3a7bff"}};
// fields left out keep their defaults, and a skin without "mar" has no material.
template <> struct FieldTraits<ShopItemData>
{
    static std::string TypeName() { return "ShopItemData"; }
    static bool FromJson(const nlohmann::json& j, ShopItemData& out, FieldReadContext& ctx, std::string& error);
    static nlohmann::json ToJson(const ShopItemData& v, FieldWriteContext& ctx);
    static void Copy(const ShopItemData& src, ShopItemData& dst, const CloneContext&) { dst = src; }
};
} // namespace engine
