/*
 * Reads and writes a physics material as a JSON object with two optional numbers. Reading stops at
 * the first problem and describes it in `error`.
 */
#include "engine/physics2d/PhysicsMaterial2DField.h"

#include "engine/reflect/FiniteNumber.h"

namespace engine {

bool FieldTraits<PhysicsMaterial2D>::FromJson(const nlohmann::json& j, PhysicsMaterial2D& out, FieldReadContext&,
                                              std::string& error)
{
    if (!j.is_object()) {
        error = ExpectedGot("an object", j);
        return false;
    }
    // Works on a copy, so a failure halfway leaves `out` untouched: a good friction followed by an
    // unknown key changes nothing.
    PhysicsMaterial2D value = out;
    for (const auto& [key, item] : j.items()) {
        float* target = key == "friction" ? &value.friction : key == "bounciness" ? &value.bounciness : nullptr;
        if (!target) {
            error = "unknown key '" + key + "'";
            return false;
        }
        std::string why;
        if (!ReadFiniteFloat(item, *target, why)) {
            // Puts the key in front, so the message tells which number was bad.
            error = key + ": " + why;
            return false;
        }
    }
    out = value;
    return true;
}

nlohmann::json FieldTraits<PhysicsMaterial2D>::ToJson(const PhysicsMaterial2D& v, FieldWriteContext&)
{
    return {{"friction", v.friction}, {"bounciness", v.bounciness}};
}

} // namespace engine
