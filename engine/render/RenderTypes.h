#pragma once

namespace engine {

// Registers the render module's components and their authored fields with the type registry
// (content files name them), and teaches Resources to load sprites, textures ("Img/Circle" is
// <content>/Img/Circle.png) and materials ("Materials/Red" is <content>/Materials/Red.mat.json).
void RegisterRenderTypes();

} // namespace engine
