#pragma once

#include "engine/physics3d/PhysicMaterial.h"
#include "engine/reflect/FieldTraits.h"

namespace engine {

// A 3D physics material as an authored field, written as an object:
//   {"dynamicFriction": 0, "staticFriction": 0, "bounciness": 0, "frictionCombine": "Minimum"}
// Combine modes by name: Average, Minimum, Multiply, Maximum. Keys left out keep the field's
// current value; unknown keys and wrong values are errors.
template <> struct FieldTraits<PhysicMaterial> : PlainCopy<PhysicMaterial>
{
    static std::string TypeName() { return "PhysicMaterial"; }
    static bool FromJson(const nlohmann::json& j, PhysicMaterial& out, FieldReadContext& ctx, std::string& error);
    static nlohmann::json ToJson(const PhysicMaterial& v, FieldWriteContext& ctx);
};

} // namespace engine
