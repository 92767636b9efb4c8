#pragma once

namespace engine {

// Registers the 2D physics components, their authored fields and enums with the type
// registry, so content files can name them. Calling it again changes nothing.
void RegisterPhysics2DTypes();

} // namespace engine
