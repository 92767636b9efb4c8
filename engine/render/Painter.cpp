#include "engine/render/Painter.h"

#include "engine/services/Log.h"

#include <SDL.h>
#include <stb/stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <vector>

namespace engine {

namespace {
uint32_t ToByte(float v)
{
    return static_cast<uint32_t>(std::lround(Mathf::Clamp01(v) * 255.0f));
}

RasterVertex ToRaster(const PaintVertex& v, int height)
{
    return {v.position.x,
            static_cast<float>(height) - v.position.y,
            Mathf::Clamp01(v.color.r) * 255.0f,
            Mathf::Clamp01(v.color.g) * 255.0f,
            Mathf::Clamp01(v.color.b) * 255.0f,
            Mathf::Clamp01(v.color.a) * 255.0f,
            v.uv.x,
            v.uv.y};
}
} // namespace

Painter::Painter(int width, int height) : mWidth(std::max(1, width)), mHeight(std::max(1, height))
{
    mSurface = SDL_CreateRGBSurfaceWithFormat(0, mWidth, mHeight, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!mSurface) {
        Debug::LogErrorf("Painter: cannot create a {}x{} picture: {}", mWidth, mHeight, SDL_GetError());
        return;
    }
    mRaster = Rasterizer(static_cast<uint32_t*>(mSurface->pixels), mWidth, mHeight, mSurface->pitch / 4);
}

Painter::~Painter()
{
    if (mSurface)
        SDL_FreeSurface(mSurface);
}

void Painter::Clear(const Color& color)
{
    mRaster.Fill((ToByte(color.a) << 24) | (ToByte(color.r) << 16) | (ToByte(color.g) << 8) | ToByte(color.b));
}

void Painter::DrawTriangles(std::span<const PaintVertex> vertices, std::span<const int> indices, const Texture* texture)
{
    if (!mSurface || vertices.empty() || indices.size() < 3)
        return;
    const TexelImage* image = texture ? Prepare(*texture) : nullptr;
    const int count = static_cast<int>(vertices.size());
    for (size_t i = 0; i + 2 < indices.size(); i += 3) {
        const int a = indices[i], b = indices[i + 1], c = indices[i + 2];
        if (a < 0 || b < 0 || c < 0 || a >= count || b >= count || c >= count) {
            if (!mBadIndexLogged)
                Debug::LogErrorf("Painter: triangle corner {} of {} does not exist; skipped", std::max({a, b, c}),
                                 count);
            mBadIndexLogged = true;
            continue;
        }
        mRaster.FillTriangle(ToRaster(vertices[static_cast<size_t>(a)], mHeight),
                             ToRaster(vertices[static_cast<size_t>(b)], mHeight),
                             ToRaster(vertices[static_cast<size_t>(c)], mHeight), image);
    }
}

void Painter::FillConvex(std::span<const Vector2> points, const Color& color)
{
    if (points.size() < 3)
        return;
    mScratchVertices.clear();
    for (Vector2 p : points)
        mScratchVertices.push_back({p, color, {}});
    mScratchIndices.clear();
    for (int i = 1; i + 1 < static_cast<int>(points.size()); ++i)
        mScratchIndices.insert(mScratchIndices.end(), {0, i, i + 1});
    DrawTriangles(mScratchVertices, mScratchIndices);
}

int Painter::CircleSegments(float radius)
{
    return std::clamp(static_cast<int>(radius * 0.75f), 12, 64);
}

void Painter::FillCircle(Vector2 center, float radius, const Color& color)
{
    if (radius <= 0.0f)
        return;
    const int segments = CircleSegments(radius);
    Vector2 points[64];
    for (int i = 0; i < segments; ++i) {
        const float a = 2.0f * Mathf::PI * static_cast<float>(i) / static_cast<float>(segments);
        points[i] = {center.x + std::cos(a) * radius, center.y + std::sin(a) * radius};
    }
    FillConvex(std::span<const Vector2>(points, static_cast<size_t>(segments)), color);
}

void Painter::DrawImage(const Texture& texture, const Rect& dest, const Rect& uv, const Color& tint)
{
    const PaintVertex vertices[4] = {
        {{dest.x, dest.y}, tint, {uv.x, uv.yMax()}},
        {{dest.xMax(), dest.y}, tint, {uv.xMax(), uv.yMax()}},
        {{dest.xMax(), dest.yMax()}, tint, {uv.xMax(), uv.y}},
        {{dest.x, dest.yMax()}, tint, {uv.x, uv.y}},
    };
    const int indices[6] = {0, 1, 2, 0, 2, 3};
    DrawTriangles(vertices, indices, &texture);
}

void Painter::SetClip(const std::optional<Rect>& clip)
{
    if (!clip) {
        mRaster.SetClip({0, 0, mWidth, mHeight});
        return;
    }
    // Whole pixels the rectangle touches; NaN edges clip everything away.
    auto floorPixel = [](float v) {
        return std::isfinite(v) ? static_cast<int>(std::clamp(std::floor(v), -1e7f, 1e7f)) : 0;
    };
    auto ceilPixel = [](float v) {
        return std::isfinite(v) ? static_cast<int>(std::clamp(std::ceil(v), -1e7f, 1e7f)) : 0;
    };
    const int x0 = floorPixel(clip->x);
    const int x1 = ceilPixel(clip->xMax());
    const int top = mHeight - ceilPixel(clip->yMax());
    const int bottom = mHeight - floorPixel(clip->y);
    mRaster.SetClip({x0, top, x1, bottom});
}

Color Painter::ReadPixel(int x, int y)
{
    if (!mSurface || x < 0 || y < 0 || x >= mWidth || y >= mHeight)
        return Color::clear();
    const int row = mHeight - 1 - y;
    const auto* line = static_cast<const uint8_t*>(mSurface->pixels) + static_cast<size_t>(row) * mSurface->pitch;
    const uint32_t p = reinterpret_cast<const uint32_t*>(line)[x];
    return {static_cast<float>((p >> 16) & 0xff) / 255.0f, static_cast<float>((p >> 8) & 0xff) / 255.0f,
            static_cast<float>(p & 0xff) / 255.0f, static_cast<float>(p >> 24) / 255.0f};
}

bool Painter::SavePng(const std::string& path)
{
    return SaveSurfacePng(mSurface, path);
}

const TexelImage* Painter::Prepare(const Texture& texture)
{
    Prepared& entry = mPrepared[texture.id()];
    entry.used = true;
    if (entry.version == texture.version())
        return &entry.image;
    const auto& rgba = texture.pixels();
    entry.texels.resize(rgba.size() / 4);
    for (size_t i = 0; i < entry.texels.size(); ++i) {
        const uint8_t* p = &rgba[i * 4];
        entry.texels[i] = Rasterizer::Premultiply(p[0], p[1], p[2], p[3]);
    }
    entry.image = {entry.texels.data(), texture.width(), texture.height()};
    entry.version = texture.version();
    return &entry.image;
}

void Painter::SweepTextures()
{
    for (auto it = mPrepared.begin(); it != mPrepared.end();) {
        if (!it->second.used) {
            it = mPrepared.erase(it);
        } else {
            it->second.used = false;
            ++it;
        }
    }
}

bool SaveSurfacePng(SDL_Surface* surface, const std::string& path)
{
    if (!surface) {
        Debug::LogErrorf("Screenshot: nothing drawn yet, '{}' not written", path);
        return false;
    }
    std::error_code ec;
    const auto folder = std::filesystem::path(path).parent_path();
    if (!folder.empty())
        std::filesystem::create_directories(folder, ec);
    std::vector<uint8_t> rgba(static_cast<size_t>(surface->w) * surface->h * 4);
    for (int y = 0; y < surface->h; ++y) {
        const auto* line = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(surface->pixels) +
                                                             static_cast<size_t>(y) * surface->pitch);
        for (int x = 0; x < surface->w; ++x) {
            const uint32_t p = line[x];
            uint8_t* out = &rgba[(static_cast<size_t>(y) * surface->w + x) * 4];
            out[0] = static_cast<uint8_t>(p >> 16);
            out[1] = static_cast<uint8_t>(p >> 8);
            out[2] = static_cast<uint8_t>(p);
            out[3] = static_cast<uint8_t>(p >> 24);
        }
    }
    if (!stbi_write_png(path.c_str(), surface->w, surface->h, 4, rgba.data(), surface->w * 4)) {
        Debug::LogErrorf("Screenshot: cannot write '{}'", path);
        return false;
    }
    return true;
}

} // namespace engine
