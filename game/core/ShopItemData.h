#pragma once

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
