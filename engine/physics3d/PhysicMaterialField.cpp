/*
 * Reads and writes a physics material as a JSON object. FromJson checks each key and value and
 * reports the first problem in `error`; ToJson writes all five keys under the names FromJson
 * accepts, so its output can be read back. Combine modes pass through one name table in both
 * directions.
 */
#include "engine/physics3d/PhysicMaterialField.h"

#include "engine/reflect/FiniteNumber.h"

#include <array>
#include <utility>

namespace engine {

namespace {

constexpr std::array<std::pair<const char*, PhysicMaterialCombine>, 4> kCombines{{
    {"Average", PhysicMaterialCombine::Average},
    {"Minimum", PhysicMaterialCombine::Minimum},
    {"Multiply", PhysicMaterialCombine::Multiply},
    {"Maximum", PhysicMaterialCombine::Maximum},
}};

// A value outside the table is written as Average, which ReadCombine can still read.
const char* CombineName(PhysicMaterialCombine mode)
{
    for (const auto& [name, value] : kCombines)
        if (value == mode)
            return name;
    return "Average";
}

// Names must match exactly, including case; a value that is not a string goes straight to the
// error.
bool ReadCombine(const std::string& key, const nlohmann::json& item, PhysicMaterialCombine& out, std::string& error)
{
    if (item.is_string())
        for (const auto& [name, value] : kCombines)
            if (item.get<std::string>() == name) {
                out = value;
                return true;
            }
    error = key + ": " + ExpectedGot("Average, Minimum, Multiply or Maximum", item);
    return false;
}

} // namespace

bool FieldTraits<PhysicMaterial>::FromJson(const nlohmann::json& j, PhysicMaterial& out, FieldReadContext&,
                                           std::string& error)
{
    if (!j.is_object()) {
        error = ExpectedGot("an object", j);
        return false;
    }
    // Works on a copy, so a failure halfway leaves `out` untouched. Starting from the current
    // value keeps missing keys: {"bounciness": 0.5} on a default material leaves both frictions at
    // 0.6.
    PhysicMaterial value = out;
    for (const auto& [key, item] : j.items()) {
        if (key == "frictionCombine" || key == "bounceCombine") {
            if (!ReadCombine(key, item, key == "frictionCombine" ? value.frictionCombine : value.bounceCombine, error))
                return false;
            continue;
        }
        float* target = key == "dynamicFriction"  ? &value.dynamicFriction
                        : key == "staticFriction" ? &value.staticFriction
                        : key == "bounciness"     ? &value.bounciness
                                                  : nullptr;
        // Rejected rather than skipped, so a misspelt key does not pass unnoticed.
        if (!target) {
            error = "unknown key '" + key + "'";
            return false;
        }
        std::string why;
        if (!ReadFiniteFloat(item, *target, why)) {
            error = key + ": " + why;
            return false;
        }
    }
    out = value;
    return true;
}

nlohmann::json FieldTraits<PhysicMaterial>::ToJson(const PhysicMaterial& v, FieldWriteContext&)
{
    // Each inner pair starts with a string, which makes nlohmann::json build an object and not an
    // array.
    return {{"dynamicFriction", v.dynamicFriction},
            {"staticFriction", v.staticFriction},
            {"bounciness", v.bounciness},
            {"frictionCombine", CombineName(v.frictionCombine)},
            {"bounceCombine", CombineName(v.bounceCombine)}};
}

} // namespace engine
