/*
 * Owns RGBA pixel data together with an id and a version that let users of a texture tell pictures
 * and their revisions apart. Load and Solid both end in the constructor, which takes the id from a
 * shared atomic counter.
 */
#include "engine/render/Texture.h"

#include "engine/services/Log.h"

#include <stb/stb_image.h>

#include <atomic>
#include <cassert>
#include <cstring>

namespace engine {

namespace {
std::atomic<uint64_t> gNextId{1};
}

Texture::Texture(int width, int height, std::vector<uint8_t> rgba)
    : mWidth(width), mHeight(height), mPixels(std::move(rgba)), mId(gNextId++)
{
    // The argument has been moved from by now, so the check reads mPixels.
    assert(width > 0 && height > 0 && mPixels.size() == static_cast<size_t>(width) * height * 4);
}

std::shared_ptr<Texture> Texture::Load(const std::string& path)
{
    int w = 0;
    int h = 0;
    int channels = 0;
    // The final 4 makes stb_image deliver four channels whatever the file holds; channels receives
    // the file's own count and is not used.
    unsigned char* data = stbi_load(path.c_str(), &w, &h, &channels, 4);
    if (!data) {
        Debug::LogErrorf("Texture: cannot load '{}': {}", path, stbi_failure_reason() ? stbi_failure_reason() : "?");
        return nullptr;
    }
    // Copied so that stb's buffer can be freed at once.
    std::vector<uint8_t> pixels(data, data + static_cast<size_t>(w) * h * 4);
    stbi_image_free(data);
    auto texture = std::make_shared<Texture>(w, h, std::move(pixels));
    texture->name = path;
    return texture;
}

std::shared_ptr<Texture> Texture::Solid(int width, int height, uint32_t rgba)
{
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 4);
    // Red sits in the highest byte: 0xFF8000FF becomes FF, 80, 00, FF on any byte order.
    const uint8_t bytes[4] = {static_cast<uint8_t>(rgba >> 24), static_cast<uint8_t>(rgba >> 16),
                              static_cast<uint8_t>(rgba >> 8), static_cast<uint8_t>(rgba)};
    for (size_t i = 0; i < pixels.size(); i += 4)
        std::memcpy(&pixels[i], bytes, 4);
    return std::make_shared<Texture>(width, height, std::move(pixels));
}

void Texture::SetPixels(std::vector<uint8_t> rgba)
{
    // A mismatch leaves both pixels and version unchanged.
    if (rgba.size() != mPixels.size()) {
        Debug::LogErrorf("Texture '{}': SetPixels with {} bytes, expected {}", name, rgba.size(), mPixels.size());
        return;
    }
    mPixels = std::move(rgba);
    ++mVersion;
}

} // namespace engine
