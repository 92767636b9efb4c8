#pragma once

#include "engine/content/Asset.h"
#include "engine/content/Resources.h"
#include "engine/reflect/FieldTraits.h"

#include <memory>
#include <string>
#include <type_traits>

namespace engine {

// A field holding a loaded asset (a configuration, a sound, a picture, a material). In a file
// it is the asset's resource path, "Sounds/Draw", or null; it loads through Resources when
// the file is read, and a clone shares the same asset.
template <typename T> using AssetRef = std::shared_ptr<const T>;

template <typename T>
requires std::is_base_of_v<Asset, T>
struct FieldTraits<std::shared_ptr<const T>>
{
    static std::string TypeName() { return "Asset<" + RegisteredTypeName(typeid(T), "Asset") + ">"; }
    static bool FromJson(const nlohmann::json& j, std::shared_ptr<const T>& out, FieldReadContext&, std::string& error)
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
        out = std::move(asset);
        return true;
    }
    static nlohmann::json ToJson(const std::shared_ptr<const T>& v, FieldWriteContext&)
    {
        return v ? nlohmann::json(v->path) : nlohmann::json(nullptr);
    }
    static void Copy(const std::shared_ptr<const T>& src, std::shared_ptr<const T>& dst, const CloneContext&)
    {
        dst = src;
    }
};

} // namespace engine
