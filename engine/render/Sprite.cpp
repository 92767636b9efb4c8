#include "engine/render/Sprite.h"

#include "engine/services/Log.h"

#include <map>

namespace engine {

#ifndef TUMBLA_CONTENT_DIR
#define TUMBLA_CONTENT_DIR "content"
#endif

std::string Sprite::contentRoot = TUMBLA_CONTENT_DIR;

namespace {
std::map<std::string, std::shared_ptr<Sprite>, std::less<>>& Cache()
{
    static std::map<std::string, std::shared_ptr<Sprite>, std::less<>> cache;
    return cache;
}

std::string ResolvePath(const std::string& path)
{
    if (path.ends_with(".png"))
        return path;
    return Sprite::contentRoot + "/" + path + ".png";
}
} // namespace

Sprite::Sprite(std::shared_ptr<Texture> texture, Rect rect, Vector2 pivot, float pixelsPerUnit)
    : mTexture(std::move(texture)), mRect(rect), mPivot(pivot),
      mPixelsPerUnit(pixelsPerUnit > 0.0f ? pixelsPerUnit : 100.0f)
{}

std::shared_ptr<Sprite> Sprite::FromTexture(std::shared_ptr<Texture> texture, float pixelsPerUnit)
{
    if (!texture)
        return nullptr;
    const Rect full{0.0f, 0.0f, static_cast<float>(texture->width()), static_cast<float>(texture->height())};
    return std::make_shared<Sprite>(std::move(texture), full, Vector2{0.5f, 0.5f}, pixelsPerUnit);
}

std::shared_ptr<Sprite> Sprite::Load(const std::string& path)
{
    auto& cache = Cache();
    if (auto it = cache.find(path); it != cache.end())
        return it->second;
    auto sprite = FromTexture(Texture::Load(ResolvePath(path)));
    if (!sprite) {
        Debug::LogErrorf("Sprite: '{}' could not be loaded", path);
        return nullptr;
    }
    const size_t slash = path.find_last_of('/');
    sprite->name = path.substr(slash == std::string::npos ? 0 : slash + 1);
    cache.emplace(path, sprite);
    return sprite;
}

void Sprite::ClearCache()
{
    Cache().clear();
}

} // namespace engine
