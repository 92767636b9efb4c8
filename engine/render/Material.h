#pragma once

#include "engine/content/Asset.h"
#include "engine/math/Color.h"
#include "engine/render/Texture.h"

#include <filesystem>
#include <memory>
#include <string>

namespace engine {

// How a mesh looks: a named colour and, optionally, a texture. Renderers share materials by
// pointer, so changing one recolours every renderer that uses it. As a content file
// (Materials/Red.mat.json) it is {"color": [r, g, b, a], "texture": "Img/Circle"}, both optional.
struct Material : Asset
{
    Material() { name = "Default-Material"; }

    Color color = Color::white();
    std::shared_ptr<Texture> mainTexture;

    static std::shared_ptr<Material> Create(std::string name, Color color)
    {
        auto m = std::make_shared<Material>();
        m->name = std::move(name);
        m->color = color;
        return m;
    }
    // Reads a material file; null with `error` filled when it is broken. Its texture loads
    // through Resources.
    static std::shared_ptr<Material> ReadFile(const std::filesystem::path& file, std::string& error);
};

} // namespace engine
