#pragma once

#include "engine/core/Component.h"
#include "engine/math/Vector3.h"

#include <vector>

namespace engine {

// The built-in shapes, in the engine's unit sizes: a cube of side 1, a sphere of diameter 1,
// a capsule and a cylinder of diameter 1 and height 2 along local y, a quad of side 1 in x-y.
enum class PrimitiveType { Cube, Sphere, Capsule, Cylinder, Quad };

// One primitive placed inside the object: offset, rotation (degrees) and size in local units.
struct MeshPart
{
    PrimitiveType kind = PrimitiveType::Cube;
    Vector3 center;
    Vector3 eulerAngles;
    Vector3 size = Vector3::one();
};

// The shape a MeshRenderer draws: one primitive, or several parts composed into one shape.
class MeshFilter final : public Component
{
public:
    // Authored.
    PrimitiveType primitive = PrimitiveType::Cube;
    // When not empty, these replace `primitive`.
    std::vector<MeshPart> parts;

    // The parts to draw (a single unit part of `primitive` when `parts` is empty).
    std::vector<MeshPart> EffectiveParts() const;
};

} // namespace engine
