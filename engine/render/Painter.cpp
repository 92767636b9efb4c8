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
uint8_t ToByte(float v)
{
    return static_cast<uint8_t>(std::lround(Mathf::Clamp01(v) * 255.0f));
}

SDL_Vertex ToSdl(const PaintVertex& v, int height)
{
    SDL_Vertex out;
    out.position = {v.position.x, static_cast<float>(height) - v.position.y};
    out.color = {ToByte(v.color.r), ToByte(v.color.g), ToByte(v.color.b), ToByte(v.color.a)};
    out.tex_coord = {v.uv.x, v.uv.y};
    return out;
}
} // namespace

Painter::Painter(int width, int height) : mWidth(std::max(1, width)), mHeight(std::max(1, height))
{
    mSurface = SDL_CreateRGBSurfaceWithFormat(0, mWidth, mHeight, 32, SDL_PIXELFORMAT_ARGB8888);
    if (mSurface)
        mRenderer = SDL_CreateSoftwareRenderer(mSurface);
    if (!mRenderer) {
        Debug::LogErrorf("Painter: cannot create a {}x{} software renderer: {}", mWidth, mHeight, SDL_GetError());
        return;
    }
    SDL_SetRenderDrawBlendMode(mRenderer, SDL_BLENDMODE_BLEND);
}

Painter::~Painter()
{
    if (mRenderer)
        SDL_DestroyRenderer(mRenderer); // frees every uploaded texture with it
    if (mSurface)
        SDL_FreeSurface(mSurface);
}

void Painter::Clear(const Color& color)
{
    if (!mRenderer)
        return;
    SDL_SetRenderDrawBlendMode(mRenderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(mRenderer, ToByte(color.r), ToByte(color.g), ToByte(color.b), ToByte(color.a));
    SDL_RenderClear(mRenderer);
    SDL_SetRenderDrawBlendMode(mRenderer, SDL_BLENDMODE_BLEND);
}

void Painter::DrawTriangles(std::span<const PaintVertex> vertices, std::span<const int> indices, const Texture* texture)
{
    if (!mRenderer || vertices.empty() || indices.empty())
        return;
    std::vector<SDL_Vertex> sdl;
    sdl.reserve(vertices.size());
    for (const auto& v : vertices)
        sdl.push_back(ToSdl(v, mHeight));
    SDL_Texture* tex = texture ? Upload(*texture) : nullptr;
    SDL_RenderGeometry(mRenderer, tex, sdl.data(), static_cast<int>(sdl.size()), indices.data(),
                       static_cast<int>(indices.size()));
}

void Painter::FillConvex(std::span<const Vector2> points, const Color& color)
{
    if (points.size() < 3)
        return;
    std::vector<PaintVertex> vertices;
    vertices.reserve(points.size());
    for (Vector2 p : points)
        vertices.push_back({p, color, {}});
    std::vector<int> indices;
    indices.reserve((points.size() - 2) * 3);
    for (int i = 1; i + 1 < static_cast<int>(points.size()); ++i)
        indices.insert(indices.end(), {0, i, i + 1});
    DrawTriangles(vertices, indices);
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
    std::vector<Vector2> points;
    points.reserve(static_cast<size_t>(segments));
    for (int i = 0; i < segments; ++i) {
        const float a = 2.0f * Mathf::PI * static_cast<float>(i) / static_cast<float>(segments);
        points.push_back({center.x + std::cos(a) * radius, center.y + std::sin(a) * radius});
    }
    FillConvex(points, color);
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
    if (!mRenderer)
        return;
    if (!clip) {
        SDL_RenderSetClipRect(mRenderer, nullptr);
        return;
    }
    const int x0 = static_cast<int>(std::floor(clip->x));
    const int x1 = static_cast<int>(std::ceil(clip->xMax()));
    const int top = mHeight - static_cast<int>(std::ceil(clip->yMax()));
    const int bottom = mHeight - static_cast<int>(std::floor(clip->y));
    const SDL_Rect rect{x0, top, std::max(0, x1 - x0), std::max(0, bottom - top)};
    SDL_RenderSetClipRect(mRenderer, &rect);
}

void Painter::Flush()
{
    if (mRenderer)
        SDL_RenderFlush(mRenderer);
}

Color Painter::ReadPixel(int x, int y)
{
    if (!mSurface || x < 0 || y < 0 || x >= mWidth || y >= mHeight)
        return Color::clear();
    Flush();
    const int row = mHeight - 1 - y;
    const auto* line = static_cast<const uint8_t*>(mSurface->pixels) + static_cast<size_t>(row) * mSurface->pitch;
    const uint32_t p = reinterpret_cast<const uint32_t*>(line)[x];
    return {static_cast<float>((p >> 16) & 0xff) / 255.0f, static_cast<float>((p >> 8) & 0xff) / 255.0f,
            static_cast<float>(p & 0xff) / 255.0f, static_cast<float>(p >> 24) / 255.0f};
}

bool Painter::SavePng(const std::string& path)
{
    Flush();
    return SaveSurfacePng(mSurface, path);
}

SDL_Texture* Painter::Upload(const Texture& texture)
{
    Uploaded& entry = mUploads[texture.id()];
    entry.used = true;
    if (entry.texture && entry.version == texture.version())
        return entry.texture;
    if (!entry.texture) {
        entry.texture = SDL_CreateTexture(mRenderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC,
                                          texture.width(), texture.height());
        if (!entry.texture) {
            Debug::LogErrorf("Painter: cannot upload texture '{}': {}", texture.name, SDL_GetError());
            mUploads.erase(texture.id());
            return nullptr;
        }
        SDL_SetTextureBlendMode(entry.texture, SDL_BLENDMODE_BLEND);
    }
    // Converted to the target's own layout once here, so drawing never converts per pixel.
    const auto& rgba = texture.pixels();
    std::vector<uint32_t> argb(rgba.size() / 4);
    for (size_t i = 0; i < argb.size(); ++i) {
        const uint8_t* p = &rgba[i * 4];
        argb[i] = (uint32_t{p[3]} << 24) | (uint32_t{p[0]} << 16) | (uint32_t{p[1]} << 8) | p[2];
    }
    SDL_UpdateTexture(entry.texture, nullptr, argb.data(), texture.width() * 4);
    entry.version = texture.version();
    return entry.texture;
}

void Painter::SweepTextures()
{
    for (auto it = mUploads.begin(); it != mUploads.end();) {
        if (!it->second.used) {
            SDL_DestroyTexture(it->second.texture);
            it = mUploads.erase(it);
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
