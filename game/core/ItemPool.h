#pragma once

#include "game/core/POOL_TYPE.h"

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/reflect/FieldTraits.h"

// One authored pool of ControlPool: which template, for which use, how many made in advance.
struct ItemPool
{
    ItemPool() = default;
    ItemPool(POOL_TYPE type_, int number_, engine::GameObject* go_) : type(type_), number(number_), go(go_) {}

    POOL_TYPE type = POOL_TYPE::CRASH;
    int number = 0;
    engine::Ref<engine::GameObject> go; // the template
};

namespace engine {
// {"type": "DOT", "number": 60, "go": {"asset": "Prefabs/Dot"}}; fields left out keep their defaults.
template <> struct FieldTraits<ItemPool>
{
    static std::string TypeName() { return "ItemPool"; }
    static bool FromJson(const nlohmann::json& j, ItemPool& out, FieldReadContext& ctx, std::string& error);
    static nlohmann::json ToJson(const ItemPool& v, FieldWriteContext& ctx);
    static void Copy(const ItemPool& src, ItemPool& dst, const CloneContext& ctx);
};
} // namespace engine
