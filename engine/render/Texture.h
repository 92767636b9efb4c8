#pragma once

#include "engine/content/Asset.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// A picture in memory: 8-bit RGBA rows, top row first (as PNG files store them). Painters
// upload it lazily and re-upload when `version` grows. `name` says where it came from in logs.
class Texture : public Asset
{
public:
    Texture(int width, int height, std::vector<uint8_t> rgba);

    // Loads a PNG (or any format stb_image reads). Logs and returns null when the file is
    // missing or broken.
    static std::shared_ptr<Texture> Load(const std::string& path);
    // A width × height picture filled with one colour (premultiplied nothing: plain RGBA).
    static std::shared_ptr<Texture> Solid(int width, int height, uint32_t rgba);

    int width() const { return mWidth; }
    int height() const { return mHeight; }
    const std::vector<uint8_t>& pixels() const { return mPixels; }
    // Replaces the pixels; the size must match.
    void SetPixels(std::vector<uint8_t> rgba);
    uint64_t id() const { return mId; }
    uint64_t version() const { return mVersion; }

private:
    int mWidth;
    int mHeight;
    std::vector<uint8_t> mPixels;
    uint64_t mId;
    uint64_t mVersion = 1;
};

} // namespace engine
