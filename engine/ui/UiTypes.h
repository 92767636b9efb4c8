#pragma once

namespace engine {

// Registers the user-interface components and their authored fields with the type registry
// (content files name them).
void RegisterUiTypes();

} // namespace engine
