/*
 * Converts one pool record to and from JSON and copies it when its owner is cloned, handing each
 * field to the traits of its own type.
 */
#include "game/core/ItemPool.h"

namespace engine {

bool FieldTraits<ItemPool>::FromJson(const nlohmann::json& j, ItemPool& out, FieldReadContext& ctx, std::string& error)
{
    if (!j.is_object()) {
        error = "expected an object with type, number and go";
        return false;
    }
    // Work starts from a copy of out: a missing key keeps the value out already had, and an error
    // in a later key leaves out wholly unchanged.
    ItemPool item = out;
    if (j.contains("type") && !FieldTraits<POOL_TYPE>::FromJson(j["type"], item.type, ctx, error)) {
        // The key is put in front so that the message tells which field of the record failed.
        error = "type: " + error;
        return false;
    }
    if (j.contains("number") && !FieldTraits<int>::FromJson(j["number"], item.number, ctx, error)) {
        error = "number: " + error;
        return false;
    }
    if (j.contains("go") && !FieldTraits<Ref<GameObject>>::FromJson(j["go"], item.go, ctx, error)) {
        error = "go: " + error;
        return false;
    }
    out = std::move(item);
    return true;
}

nlohmann::json FieldTraits<ItemPool>::ToJson(const ItemPool& v, FieldWriteContext& ctx)
{
    return {{"type", FieldTraits<POOL_TYPE>::ToJson(v.type, ctx)},
            {"number", v.number},
            {"go", FieldTraits<Ref<GameObject>>::ToJson(v.go, ctx)}};
}

void FieldTraits<ItemPool>::Copy(const ItemPool& src, ItemPool& dst, const CloneContext& ctx)
{
    dst.type = src.type;
    dst.number = src.number;
    // The template reference goes through its own Copy with the clone context, unlike the two
    // plain values above.
    FieldTraits<Ref<GameObject>>::Copy(src.go, dst.go, ctx);
}

} // namespace engine
