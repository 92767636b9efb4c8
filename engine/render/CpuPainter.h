#pragma once

#include "engine/render/Painter.h"
#include "engine/render/Rasterizer.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

struct SDL_Surface;

namespace engine {

// The painter that draws into an offscreen picture on the CPU: headless runs, screenshots,
// pixel tests, and the window when there is no hardware renderer. Drawing happens at once
// (nothing is queued), so the picture can be read at any time.
class CpuPainter final : public Painter
{
public:
    CpuPainter(int width, int height);
    ~CpuPainter() override;

    // The picture drawn so far (32-bit ARGB).
    SDL_Surface* surface() const { return mSurface; }

    void Clear(const Color& color) override;
    void DrawTriangles(std::span<const PaintVertex> vertices, std::span<const int> indices,
                       const Texture* texture = nullptr) override;
    // Discs are stamped from pictures prepared once per radius, colour and quarter-pixel
    // offset; a pixel is inside when its centre is nearer the centre than the radius.
    void DrawShadedDisc(Vector2 center, float radius, const Color& base, const DiscShading& shading) override;
    void SetClip(const std::optional<Rect>& clip) override;
    Color ReadPixel(int x, int y) override;
    bool SavePng(const std::string& path) override;
    void SweepTextures() override;

private:
    const TexelImage* Prepare(const Texture& texture);
    const SpanImage& PrepareDisc(float radius, float fx, float fy, const Color& base, const DiscShading& shading);

    // A texture converted once (per version) to premultiplied ARGB for sampling.
    struct Prepared
    {
        std::vector<uint32_t> texels;
        TexelImage image;
        uint64_t version = 0;
        bool used = false;
    };
    struct PreparedDisc
    {
        std::vector<uint32_t> texels;
        std::vector<SpanImage::Row> rows;
        SpanImage image;
        bool used = false;
    };
    SDL_Surface* mSurface = nullptr;
    Rasterizer mRaster;
    std::unordered_map<uint64_t, Prepared> mPrepared;
    std::unordered_map<uint64_t, PreparedDisc> mDiscs;
};

// Writes 32-bit ARGB surface pixels to a PNG file; logs and returns false on failure.
bool SaveSurfacePng(SDL_Surface* surface, const std::string& path);

} // namespace engine
