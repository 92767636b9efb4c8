/*
 * Converts the 2D and 3D physics materials to and from JSON objects. Both FromJson methods hand
 * ReadMembers a table of key names and member pointers, so the two types share the same checks and
 * error texts. The ToJson methods write every key, which makes their output complete input for
 * FromJson.
 */
#include "game/drawing/PhysicsMaterialFields.h"

#include <initializer_list>
#include <utility>

namespace engine {

namespace {

// Reads the named float members of an object; `out` changes only when every key is good.
template <typename M>
bool ReadMembers(const nlohmann::json& j, M& out, std::initializer_list<std::pair<const char*, float M::*>> members,
                 std::string& error)
{
    if (!j.is_object()) {
        error = ExpectedGot("an object", j);
        return false;
    }
    // Work happens on a copy that starts from the current values: keys left out keep them, and a
    // failure halfway leaves out untouched.
    M value = out;
    for (const auto& [key, item] : j.items()) {
        bool known = false;
        for (const auto& [name, member] : members) {
            if (key != name)
                continue;
            known = true;
            // Integers pass this test too, so "bounciness": 0 is accepted and becomes 0.0f.
            if (!item.is_number()) {
                error = key + ": " + ExpectedGot("a number", item);
                return false;
            }
            value.*member = item.template get<float>();
        }
        // An unlisted key fails the whole read, so a misspelt name is reported instead of leaving
        // the old value unnoticed.
        if (!known) {
            error = "unknown key '" + key + "'";
            return false;
        }
    }
    out = value;
    return true;
}

} // namespace

bool FieldTraits<PhysicsMaterial2D>::FromJson(const nlohmann::json& j, PhysicsMaterial2D& out, FieldReadContext&,
                                              std::string& error)
{
    return ReadMembers<PhysicsMaterial2D>(
        j, out, {{"friction", &PhysicsMaterial2D::friction}, {"bounciness", &PhysicsMaterial2D::bounciness}}, error);
}

nlohmann::json FieldTraits<PhysicsMaterial2D>::ToJson(const PhysicsMaterial2D& v, FieldWriteContext&)
{
    // A braced list of string-and-value pairs becomes a JSON object. These keys must match the
    // table in FromJson, or written data would be refused when read back.
    return {{"friction", v.friction}, {"bounciness", v.bounciness}};
}

bool FieldTraits<PhysicMaterial>::FromJson(const nlohmann::json& j, PhysicMaterial& out, FieldReadContext&,
                                           std::string& error)
{
    return ReadMembers<PhysicMaterial>(j, out,
                                       {{"dynamicFriction", &PhysicMaterial::dynamicFriction},
                                        {"staticFriction", &PhysicMaterial::staticFriction},
                                        {"bounciness", &PhysicMaterial::bounciness}},
                                       error);
}

nlohmann::json FieldTraits<PhysicMaterial>::ToJson(const PhysicMaterial& v, FieldWriteContext&)
{
    return {{"dynamicFriction", v.dynamicFriction}, {"staticFriction", v.staticFriction}, {"bounciness", v.bounciness}};
}

} // namespace engine
