#pragma once

namespace engine {

enum class PhysicMaterialCombine { Average = 0, Minimum = 2, Multiply = 1, Maximum = 3 };

// Surface properties of a 3D collider. Two colliders combine each value with the mode of
// higher priority (Average < Minimum < Multiply < Maximum); Average by default. The solver
// has a single friction coefficient, so dynamicFriction is what acts; staticFriction is kept
// for content.
struct PhysicMaterial
{
    float dynamicFriction = 0.6f;
    float staticFriction = 0.6f;
    float bounciness = 0.0f;
    PhysicMaterialCombine frictionCombine = PhysicMaterialCombine::Average;
    PhysicMaterialCombine bounceCombine = PhysicMaterialCombine::Average;
};

} // namespace engine
