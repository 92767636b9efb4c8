#pragma once

#include "engine/physics2d/PhysicsMaterial2D.h"
#include "engine/physics3d/PhysicMaterial.h"
#include "engine/reflect/FieldTraits.h"

// Physics materials as authored fields of game components, written as objects:
//   2D: {"friction": 0.4, "bounciness": 0}
//   3D: {"dynamicFriction": 0.6, "staticFriction": 0.6, "bounciness": 0}
// Keys left out keep the field's current value; unknown keys and non-numbers are errors.
namespace engine {

template <> struct FieldTraits<PhysicsMaterial2D> : PlainCopy<PhysicsMaterial2D>
{
    static std::string TypeName() { return "PhysicsMaterial2D"; }
    static bool FromJson(const nlohmann::json& j, PhysicsMaterial2D& out, FieldReadContext& ctx, std::string& error);
    static nlohmann::json ToJson(const PhysicsMaterial2D& v, FieldWriteContext& ctx);
};

template <> struct FieldTraits<PhysicMaterial> : PlainCopy<PhysicMaterial>
{
    static std::string TypeName() { return "PhysicMaterial"; }
    static bool FromJson(const nlohmann::json& j, PhysicMaterial& out, FieldReadContext& ctx, std::string& error);
    static nlohmann::json ToJson(const PhysicMaterial& v, FieldWriteContext& ctx);
};

} // namespace engine
