/*
 * Builds sprites over textures and shares them through a cache keyed by normalised file path. Load
 * resolves the path, looks in the cache, and only then decodes the picture, names the sprite and
 * stores it.
 */
#include "engine/render/Sprite.h"

#include "engine/content/Resources.h"
#include "engine/services/Log.h"

#include <filesystem>
#include <map>

namespace engine {

namespace {
std::map<std::string, std::shared_ptr<Sprite>, std::less<>>& Cache()
{
    static std::map<std::string, std::shared_ptr<Sprite>, std::less<>> cache;
    return cache;
}

// The file a path names, spelled one way whichever route asked for it.
std::string ResolveFile(const std::string& path)
{
    // Normalising works on the text alone, so "a/../Img/Circle.png" and "Img/Circle.png" share one
    // cache key.
    const std::filesystem::path file =
        path.ends_with(".png") ? std::filesystem::path(path) : Resources::FileOf(path, ".png");
    return file.lexically_normal().string();
}
} // namespace

// A zero or negative scale falls back to 100, which keeps size() from dividing by zero.
Sprite::Sprite(std::shared_ptr<Texture> texture, Rect rect, Vector2 pivot, float pixelsPerUnit)
    : mTexture(std::move(texture)), mRect(rect), mPivot(pivot),
      mPixelsPerUnit(pixelsPerUnit > 0.0f ? pixelsPerUnit : 100.0f)
{}

std::shared_ptr<Sprite> Sprite::FromTexture(std::shared_ptr<Texture> texture, float pixelsPerUnit)
{
    if (!texture)
        return nullptr;
    // The dimensions must be read before the texture is moved into the new sprite.
    const Rect full{0.0f, 0.0f, static_cast<float>(texture->width()), static_cast<float>(texture->height())};
    return std::make_shared<Sprite>(std::move(texture), full, Vector2{0.5f, 0.5f}, pixelsPerUnit);
}

std::shared_ptr<Sprite> Sprite::Load(const std::string& path)
{
    const std::string file = ResolveFile(path);
    auto& cache = Cache();
    if (auto it = cache.find(file); it != cache.end())
        return it->second;
    auto sprite = FromTexture(Texture::Load(file));
    // Failures are not cached, so a later call tries the file again.
    if (!sprite) {
        Debug::LogErrorf("Sprite: '{}' could not be loaded", path);
        return nullptr;
    }
    // "Img/Circle.png" and "Img/Circle" both give the name "Circle"; without a slash the whole
    // string is used.
    const std::string resource = path.ends_with(".png") ? path.substr(0, path.size() - 4) : path;
    const size_t slash = resource.find_last_of('/');
    sprite->name = resource.substr(slash == std::string::npos ? 0 : slash + 1);
    if (!path.ends_with(".png"))
        sprite->path = path;
    cache.emplace(file, sprite);
    return sprite;
}

void Sprite::ClearCache()
{
    // Sprites still held elsewhere stay alive; the next Load decodes a new copy.
    Cache().clear();
}

} // namespace engine
