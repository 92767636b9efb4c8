#pragma once

namespace engine {

// Registers the 3D physics components and their authored fields with the type registry, so
// content files can name them. Calling it again changes nothing.
void RegisterPhysics3DTypes();

} // namespace engine
