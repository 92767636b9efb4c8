#include "engine/render/CpuPainter.h"

#include "engine/math/Mathf.h"
#include "engine/render/Texture.h"
#include "engine/services/Log.h"

#include <SDL.h>
#include <stb/stb_image_write.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <filesystem>
#include <vector>

namespace engine {

namespace {
uint32_t ToByte(float v)
{
    return static_cast<uint32_t>(std::lround(Mathf::Clamp01(v) * 255.0f));
}

uint32_t ToArgb(const Color& c)
{
    return (ToByte(c.a) << 24) | (ToByte(c.r) << 16) | (ToByte(c.g) << 8) | ToByte(c.b);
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

// Discs bigger than this are drawn as a fan: a prepared picture would cost more than it saves.
constexpr float kMaxPreparedDiscRadius = 128.0f;
// Quarter-pixel positions: a moving bead does not jump by whole pixels.
constexpr int kDiscSubpixels = 4;
// Radii are prepared in sixteenths of a pixel.
constexpr float kDiscRadiusSteps = 16.0f;

uint64_t Mix(uint64_t h, uint64_t v)
{
    return (h ^ v) * 0x100000001b3ull;
}

uint64_t DiscKey(int radiusSteps, int qx, int qy, uint32_t argb, const DiscShading& s)
{
    uint64_t h = 0xcbf29ce484222325ull;
    for (uint64_t v : {static_cast<uint64_t>(radiusSteps), static_cast<uint64_t>(qx * kDiscSubpixels + qy),
                       static_cast<uint64_t>(argb), static_cast<uint64_t>(std::bit_cast<uint32_t>(s.centre)),
                       static_cast<uint64_t>(std::bit_cast<uint32_t>(s.rim)),
                       static_cast<uint64_t>(std::bit_cast<uint32_t>(s.light)),
                       static_cast<uint64_t>(std::bit_cast<uint32_t>(s.towards.x)),
                       static_cast<uint64_t>(std::bit_cast<uint32_t>(s.towards.y))})
        h = Mix(h, v);
    return h;
}
} // namespace

CpuPainter::CpuPainter(int width, int height) : Painter(width, height)
{
    mSurface = SDL_CreateRGBSurfaceWithFormat(0, this->width(), this->height(), 32, SDL_PIXELFORMAT_ARGB8888);
    if (!mSurface) {
        Debug::LogErrorf("Painter: cannot create a {}x{} picture: {}", this->width(), this->height(), SDL_GetError());
        return;
    }
    mRaster = Rasterizer(static_cast<uint32_t*>(mSurface->pixels), this->width(), this->height(), mSurface->pitch / 4);
}

CpuPainter::~CpuPainter()
{
    if (mSurface)
        SDL_FreeSurface(mSurface);
}

void CpuPainter::Clear(const Color& color)
{
    mRaster.Fill(ToArgb(color));
}

void CpuPainter::DrawTriangles(std::span<const PaintVertex> vertices, std::span<const int> indices,
                               const Texture* texture)
{
    if (!mSurface || vertices.empty() || indices.size() < 3)
        return;
    const TexelImage* image = texture ? Prepare(*texture) : nullptr;
    const int count = static_cast<int>(vertices.size());
    for (size_t i = 0; i + 2 < indices.size(); i += 3) {
        const int a = indices[i], b = indices[i + 1], c = indices[i + 2];
        if (!CornersExist(a, b, c, count))
            continue;
        mRaster.FillTriangle(ToRaster(vertices[static_cast<size_t>(a)], height()),
                             ToRaster(vertices[static_cast<size_t>(b)], height()),
                             ToRaster(vertices[static_cast<size_t>(c)], height()), image);
    }
}

void CpuPainter::DrawShadedDisc(Vector2 center, float radius, const Color& base, const DiscShading& shading)
{
    if (!mSurface || !(radius > 0.0f) || !std::isfinite(center.x) || !std::isfinite(center.y))
        return;
    const float row = static_cast<float>(height()) - center.y;
    if (radius > kMaxPreparedDiscRadius || std::fabs(center.x) > 1e6f || std::fabs(row) > 1e6f) {
        Painter::DrawShadedDisc(center, radius, base, shading);
        return;
    }
    int ix = static_cast<int>(std::floor(center.x)), iy = static_cast<int>(std::floor(row));
    int qx = static_cast<int>(std::lround((center.x - static_cast<float>(ix)) * kDiscSubpixels));
    int qy = static_cast<int>(std::lround((row - static_cast<float>(iy)) * kDiscSubpixels));
    if (qx == kDiscSubpixels) {
        ++ix;
        qx = 0;
    }
    if (qy == kDiscSubpixels) {
        ++iy;
        qy = 0;
    }
    const int steps = std::max(1, static_cast<int>(std::lround(radius * kDiscRadiusSteps)));
    const uint32_t argb = ToArgb(base);
    const uint64_t key = DiscKey(steps, qx, qy, argb, shading);
    PreparedDisc& disc = mDiscs[key];
    disc.used = true;
    if (disc.texels.empty()) {
        const float r = static_cast<float>(steps) / kDiscRadiusSteps;
        const float fx = static_cast<float>(qx) / kDiscSubpixels, fy = static_cast<float>(qy) / kDiscSubpixels;
        const int half = static_cast<int>(std::ceil(r)) + 1;
        const int size = 2 * half + 1;
        disc.texels.assign(static_cast<size_t>(size) * size, 0u);
        disc.rows.assign(static_cast<size_t>(size), {0, 0});
        for (int j = 0; j < size; ++j) {
            const float dy = static_cast<float>(j - half) + 0.5f - fy;
            int begin = size, end = 0;
            for (int i = 0; i < size; ++i) {
                const float dx = static_cast<float>(i - half) + 0.5f - fx;
                if (dx * dx + dy * dy >= r * r)
                    continue;
                begin = std::min(begin, i);
                end = i + 1;
                const Color c = shading.At(base, {dx / r, -dy / r});
                disc.texels[static_cast<size_t>(j) * size + i] =
                    Rasterizer::Premultiply(ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a));
            }
            if (begin < end)
                disc.rows[static_cast<size_t>(j)] = {begin, end};
        }
        disc.image = {disc.texels.data(), size, size, disc.rows.data(), ToByte(base.a) == 255};
    }
    const int half = disc.image.width / 2;
    mRaster.Stamp(disc.image, ix - half, iy - half);
}

void CpuPainter::SetClip(const std::optional<Rect>& clip)
{
    if (!clip) {
        mRaster.SetClip({0, 0, width(), height()});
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
    const int top = height() - ceilPixel(clip->yMax());
    const int bottom = height() - floorPixel(clip->y);
    mRaster.SetClip({x0, top, x1, bottom});
}

Color CpuPainter::ReadPixel(int x, int y)
{
    if (!mSurface || x < 0 || y < 0 || x >= width() || y >= height())
        return Color::clear();
    const int row = height() - 1 - y;
    const auto* line = static_cast<const uint8_t*>(mSurface->pixels) + static_cast<size_t>(row) * mSurface->pitch;
    const uint32_t p = reinterpret_cast<const uint32_t*>(line)[x];
    return {static_cast<float>((p >> 16) & 0xff) / 255.0f, static_cast<float>((p >> 8) & 0xff) / 255.0f,
            static_cast<float>(p & 0xff) / 255.0f, static_cast<float>(p >> 24) / 255.0f};
}

bool CpuPainter::SavePng(const std::string& path)
{
    return SaveSurfacePng(mSurface, path);
}

const TexelImage* CpuPainter::Prepare(const Texture& texture)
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

void CpuPainter::SweepTextures()
{
    auto sweep = [](auto& map) {
        for (auto it = map.begin(); it != map.end();) {
            if (!it->second.used) {
                it = map.erase(it);
            } else {
                it->second.used = false;
                ++it;
            }
        }
    };
    sweep(mPrepared);
    sweep(mDiscs);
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
