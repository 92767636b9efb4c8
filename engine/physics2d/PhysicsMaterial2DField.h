#pragma once

#include "engine/physics2d/PhysicsMaterial2D.h"
#include "engine/reflect/FieldTraits.h"

namespace engine {

// A 2D physics material as an authored field, written as an object:
//   {"friction": 0.4, "bounciness": 0}
// Keys left out keep the field's current value; unknown keys and non-numbers are errors.
template <> struct FieldTraits<PhysicsMaterial2D> : PlainCopy<PhysicsMaterial2D>
{
    static std::string TypeName() { return "PhysicsMaterial2D"; }
    static bool FromJson(const nlohmann::json& j, PhysicsMaterial2D& out, FieldReadContext& ctx, std::string& error);
    static nlohmann::json ToJson(const PhysicsMaterial2D& v, FieldWriteContext& ctx);
};

} // namespace engine
