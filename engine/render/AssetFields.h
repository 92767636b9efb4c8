#pragma once

#include "engine/content/Resources.h"
#include "engine/reflect/FieldTraits.h"
#include "engine/render/Material.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

#include <memory>
#include <string>

namespace engine {

// A field holding a shared picture or material. In a file it is the asset's resource path
// ("Img/Circle", "Materials/Red") or null; it loads through Resources when the file is read,
// and a clone shares the same asset. Assets made in code have no path and are written as null.
template <typename T> struct SharedAssetField
{
    static bool FromJson(const nlohmann::json& j, std::shared_ptr<T>& out, FieldReadContext&, std::string& error)
    {
        if (j.is_null()) {
            out = nullptr;
            return true;
        }
        if (!j.is_string()) {
            error = ExpectedGot("an asset path", j);
            return false;
        }
        auto asset = Resources::TryLoad<T>(j.get_ref<const std::string&>(), error);
        if (!asset)
            return false;
        // Renderers hold their assets mutably (a material recoloured in code recolours every
        // renderer that shares it); Resources hands out the one shared copy.
        out = std::const_pointer_cast<T>(std::move(asset));
        return true;
    }
    static nlohmann::json ToJson(const std::shared_ptr<T>& v, FieldWriteContext&)
    {
        return v && !v->path.empty() ? nlohmann::json(v->path) : nlohmann::json(nullptr);
    }
    static void Copy(const std::shared_ptr<T>& src, std::shared_ptr<T>& dst, const CloneContext&) { dst = src; }
};

template <> struct FieldTraits<std::shared_ptr<Sprite>> : SharedAssetField<Sprite>
{
    static std::string TypeName() { return "Asset<Sprite>"; }
};
template <> struct FieldTraits<std::shared_ptr<Texture>> : SharedAssetField<Texture>
{
    static std::string TypeName() { return "Asset<Texture>"; }
};
template <> struct FieldTraits<std::shared_ptr<Material>> : SharedAssetField<Material>
{
    static std::string TypeName() { return "Asset<Material>"; }
};

} // namespace engine
