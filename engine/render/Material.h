#pragma once

#include "engine/math/Color.h"
#include "engine/render/Texture.h"

#include <memory>
#include <string>

namespace engine {

// How a mesh looks: a named colour and, optionally, a texture. Renderers share materials by
// pointer, so changing one recolours every renderer that uses it.
struct Material
{
    std::string name = "Default-Material";
    Color color = Color::white();
    std::shared_ptr<Texture> mainTexture;

    static std::shared_ptr<Material> Create(std::string name, Color color)
    {
        auto m = std::make_shared<Material>();
        m->name = std::move(name);
        m->color = color;
        return m;
    }
};

} // namespace engine
