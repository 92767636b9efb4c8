#pragma once

#include <cstdint>

namespace engine {

// A picture prepared for sampling: premultiplied ARGB texels (alpha in the top byte), top row
// first.
struct TexelImage
{
    const uint32_t* texels = nullptr;
    int width = 0;
    int height = 0;
};

// A picture stamped pixel for pixel (no scaling): premultiplied ARGB texels, top row first,
// and per row the columns [begin, end) that hold anything; `opaque` when every texel inside
// those columns is.
struct SpanImage
{
    struct Row
    {
        int begin = 0;
        int end = 0;
    };
    const uint32_t* texels = nullptr;
    int width = 0;
    int height = 0;
    const Row* rows = nullptr;
    bool opaque = false;
};

// One triangle corner in target pixels (origin top-left, y down), colour channels 0..255 with
// straight alpha, texture coordinate 0..1 (origin top-left).
struct RasterVertex
{
    float x = 0.0f;
    float y = 0.0f;
    float r = 255.0f;
    float g = 255.0f;
    float b = 255.0f;
    float a = 255.0f;
    float u = 0.0f;
    float v = 0.0f;
};

// Half-open pixel rectangle [x0, x1) × [y0, y1), rows counted from the top.
struct PixelRect
{
    int x0 = 0;
    int y0 = 0;
    int x1 = 0;
    int y1 = 0;
};

// Fills triangles into a 32-bit ARGB picture, blending "source over" (the colour of what lies
// beneath shows through by one minus the source alpha). A pixel is covered when its centre is
// inside the triangle; centres on a left or top edge belong to the triangle, so triangles that
// share an edge cover each pixel exactly once and a quad never shows a seam or a double-blended
// diagonal. Textures are sampled at the nearest texel and modulated by the corner colours.
class Rasterizer
{
public:
    Rasterizer() = default;
    Rasterizer(uint32_t* pixels, int width, int height, int pitchPixels);

    // Drawing is limited to this rectangle (clamped to the picture).
    void SetClip(const PixelRect& clip);
    const PixelRect& clip() const { return mClip; }
    // Every pixel of the picture, whatever the clip (a camera's clear covers the whole screen).
    void Fill(uint32_t argb);
    // `image` with its top-left texel on pixel (left, top), blended over what is there.
    void Stamp(const SpanImage& image, int left, int top);
    // Triangles with a non-finite corner or no area draw nothing.
    void FillTriangle(const RasterVertex& a, const RasterVertex& b, const RasterVertex& c, const TexelImage* image);

    // Premultiplied `src` over `dst`.
    static uint32_t Over(uint32_t src, uint32_t dst);
    // Straight-alpha channels 0..255 to one premultiplied ARGB value.
    static uint32_t Premultiply(uint32_t r, uint32_t g, uint32_t b, uint32_t a);

private:
    struct Gradients;
    template <bool Textured, bool Shaded>
    void FillRows(const RasterVertex* sorted[3], const Gradients& grad, const TexelImage* image);

    uint32_t* mPixels = nullptr;
    int mWidth = 0;
    int mHeight = 0;
    int mPitch = 0;
    PixelRect mClip;
};

} // namespace engine
