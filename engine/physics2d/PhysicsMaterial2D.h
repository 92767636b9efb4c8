#pragma once

namespace engine {

// Surface properties of a 2D collider. Friction combines as the geometric mean of the two
// sides and bounciness as the larger one, as Box2D does.
struct PhysicsMaterial2D
{
    float friction = 0.4f;
    float bounciness = 0.0f;
};

} // namespace engine
