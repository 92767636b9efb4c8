/*
 * Ties the render module to content files by describing its types to the type registry and its
 * asset readers to Resources. RegisterRenderTypes is the entry point: it installs the asset
 * loaders, then the enum names, then the components with the fields that content may set. The
 * FieldTraits specialisation converts one mesh part between JSON and memory by handing each of its
 * four members to the traits of that member's own type. Nothing is kept here; all results live in
 * the registry and in Resources.
 */
#include "engine/render/RenderTypes.h"

#include "engine/content/Resources.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/AssetFields.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteMask.h"
#include "engine/render/SpriteRenderer.h"

namespace engine {

// One part of a composed mesh: {"kind": "Sphere", "center": [x, y, z], "eulerAngles": [...],
// "size": [...]}, every key optional.
template <> struct FieldTraits<MeshPart> : PlainCopy<MeshPart>
{
    static std::string TypeName() { return "MeshPart"; }
    // Reads into a local part and copies it to out only after all four keys succeed, so a failed
    // read leaves the caller's value untouched. With {"kind": "Sphere"} the other three members
    // keep the defaults of a new MeshPart.
    static bool FromJson(const nlohmann::json& j, MeshPart& out, FieldReadContext& ctx, std::string& error)
    {
        if (!j.is_object()) {
            error = ExpectedGot("an object with kind, center, eulerAngles and size", j);
            return false;
        }
        MeshPart part;
        // An absent key counts as success and leaves the default in place. The member's own type
        // picks the traits, so one lambda serves both the enum and the vectors.
        auto read = [&](const char* key, auto& value) {
            using V = std::decay_t<decltype(value)>;
            if (!j.contains(key) || FieldTraits<V>::FromJson(j[key], value, ctx, error))
                return true;
            // The nested reader has already filled error; putting the key in front tells the
            // author which part is wrong, so a message "X" from size becomes "size: X".
            error = std::string(key) + ": " + error;
            return false;
        };
        // The || chain stops at the first failure, so error describes the earliest bad key in this
        // order.
        if (!read("kind", part.kind) || !read("center", part.center) || !read("eulerAngles", part.eulerAngles) ||
            !read("size", part.size))
            return false;
        out = part;
        return true;
    }
    // Writes all four keys even when they hold defaults, using the same names FromJson looks up;
    // the two lists must stay in step.
    static nlohmann::json ToJson(const MeshPart& v, FieldWriteContext& ctx)
    {
        return {{"kind", FieldTraits<PrimitiveType>::ToJson(v.kind, ctx)},
                {"center", FieldTraits<Vector3>::ToJson(v.center, ctx)},
                {"eulerAngles", FieldTraits<Vector3>::ToJson(v.eulerAngles, ctx)},
                {"size", FieldTraits<Vector3>::ToJson(v.size, ctx)}};
    }
};

namespace {
void RegisterAssetLoaders()
{
    // Sprites and textures come from the same PNG files and share one decoded copy with
    // Sprite::Load.
    Resources::RegisterLoader<Sprite>({".png"}, [](const std::filesystem::path& file, std::string& error) {
        auto sprite = Sprite::Load(file.string());
        if (!sprite)
            error = "not a readable picture";
        return sprite;
    });
    // Goes through Sprite::Load instead of Texture::Load, so a picture requested both as a sprite
    // and as a texture yields the same Texture object.
    Resources::RegisterLoader<Texture>({".png"}, [](const std::filesystem::path& file, std::string& error) {
        auto sprite = Sprite::Load(file.string());
        if (!sprite)
            error = "not a readable picture";
        return sprite ? sprite->texture() : nullptr;
    });
    // ".mat.json" tells a material from a template at a glance.
    Resources::RegisterLoader<Material>({".mat.json"}, &Material::ReadFile);
}

// The quoted names are the spelling used in data, separate from the C++ enumerators, so renaming
// one here affects files that already use it.
void RegisterEnums()
{
    TypeRegistry::RegisterEnum<CameraClearFlags>("CameraClearFlags", {{"SolidColor", CameraClearFlags::SolidColor},
                                                                      {"Depth", CameraClearFlags::Depth},
                                                                      {"Nothing", CameraClearFlags::Nothing}});
    TypeRegistry::RegisterEnum<SpriteMaskInteraction>(
        "SpriteMaskInteraction", {{"None", SpriteMaskInteraction::None},
                                  {"VisibleInsideMask", SpriteMaskInteraction::VisibleInsideMask},
                                  {"VisibleOutsideMask", SpriteMaskInteraction::VisibleOutsideMask}});
    TypeRegistry::RegisterEnum<PrimitiveType>("PrimitiveType", {{"Cube", PrimitiveType::Cube},
                                                                {"Sphere", PrimitiveType::Sphere},
                                                                {"Capsule", PrimitiveType::Capsule},
                                                                {"Cylinder", PrimitiveType::Cylinder},
                                                                {"Quad", PrimitiveType::Quad}});
}
} // namespace

void RegisterRenderTypes()
{
    RegisterAssetLoaders();
    RegisterEnums();
    TypeRegistry::Register<Camera>("Camera")
        .Field("orthographicSize", &Camera::orthographicSize)
        .Field("backgroundColor", &Camera::backgroundColor)
        .Field("depth", &Camera::depth)
        .Field("clearFlags", &Camera::clearFlags)
        .Field("cullingMask", &Camera::cullingMask);
    // Holds the sorting and mask fields once; the types below that name Renderer as their Base do
    // not list them again.
    TypeRegistry::Register<Renderer>("Renderer")
        .Field("sortingLayerName", &Renderer::sortingLayerName)
        .Field("sortingOrder", &Renderer::sortingOrder)
        .Field("maskInteraction", &Renderer::maskInteraction);
    // The points are registered as a getter and setter pair, so setting them runs SetPositions
    // instead of writing a member directly.
    TypeRegistry::Register<LineRenderer>("LineRenderer")
        .Base<Renderer>()
        .Field("startWidth", &LineRenderer::startWidth)
        .Field("endWidth", &LineRenderer::endWidth)
        .Field("startColor", &LineRenderer::startColor)
        .Field("endColor", &LineRenderer::endColor)
        .Field("useWorldSpace", &LineRenderer::useWorldSpace)
        .Field("loop", &LineRenderer::loop)
        .Property("positions", &LineRenderer::positions, &LineRenderer::SetPositions);
    TypeRegistry::Register<SpriteRenderer>("SpriteRenderer")
        .Base<Renderer>()
        .Field("sprite", &SpriteRenderer::sprite)
        .Field("color", &SpriteRenderer::color)
        .Field("flipX", &SpriteRenderer::flipX)
        .Field("flipY", &SpriteRenderer::flipY);
    // Has no Base<Renderer>, because a mask derives from Behaviour and has no sorting fields of
    // its own.
    TypeRegistry::Register<SpriteMask>("SpriteMask")
        .Field("sprite", &SpriteMask::sprite)
        .Field("size", &SpriteMask::size);
    TypeRegistry::Register<MeshFilter>("MeshFilter")
        .Field("primitive", &MeshFilter::primitive)
        .Field("parts", &MeshFilter::parts);
    TypeRegistry::Register<MeshRenderer>("MeshRenderer")
        .Base<Renderer>()
        .Property("sharedMaterial", &MeshRenderer::sharedMaterial, &MeshRenderer::SetMaterial);
}

} // namespace engine
