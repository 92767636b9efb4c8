#pragma once

namespace engine {

// Registers the render module's components with the type registry (content files name them).
void RegisterRenderTypes();

} // namespace engine
