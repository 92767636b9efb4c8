#pragma once

#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/render/Rasterizer.h"
#include "engine/render/Texture.h"

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

struct SDL_Surface;

namespace engine {

// One corner of a triangle: screen pixels (origin bottom-left), colour, texture coordinate
// (0..1, origin top-left as in the picture).
struct PaintVertex
{
    Vector2 position;
    Color color = Color::white();
    Vector2 uv;
};

// Draws into an offscreen picture on the CPU. The window and headless runs use the same
// painter, so a headless screenshot is exactly what the window shows. Drawing happens at once
// (nothing is queued), so the picture can be read at any time.
// Every coordinate here is in screen pixels with the origin at the bottom-left.
class Painter
{
public:
    Painter(int width, int height);
    ~Painter();
    Painter(const Painter&) = delete;
    Painter& operator=(const Painter&) = delete;

    int width() const { return mWidth; }
    int height() const { return mHeight; }
    // The picture drawn so far (32-bit ARGB).
    SDL_Surface* surface() const { return mSurface; }

    void Clear(const Color& color);
    // Indexed triangles, blended over what is there; `texture` may be null. Triangles naming a
    // corner that does not exist are skipped (logged once).
    void DrawTriangles(std::span<const PaintVertex> vertices, std::span<const int> indices,
                       const Texture* texture = nullptr);
    // A convex polygon in one colour (points in either winding).
    void FillConvex(std::span<const Vector2> points, const Color& color);
    void FillCircle(Vector2 center, float radius, const Color& color);
    // An axis-aligned picture: `uv` is the source rectangle in 0..1 texture coordinates.
    void DrawImage(const Texture& texture, const Rect& dest, const Rect& uv, const Color& tint);
    // Limits drawing to `clip` (null: the whole picture).
    void SetClip(const std::optional<Rect>& clip);

    // The colour of one pixel, origin bottom-left; clear for pixels outside the picture.
    Color ReadPixel(int x, int y);
    bool SavePng(const std::string& path);
    // Frees the prepared copies of textures not drawn since the last sweep.
    void SweepTextures();

    // Segments used for a circle of this radius in pixels.
    static int CircleSegments(float radius);

private:
    const TexelImage* Prepare(const Texture& texture);

    // A texture converted once (per version) to premultiplied ARGB for sampling.
    struct Prepared
    {
        std::vector<uint32_t> texels;
        TexelImage image;
        uint64_t version = 0;
        bool used = false;
    };
    int mWidth;
    int mHeight;
    SDL_Surface* mSurface = nullptr;
    Rasterizer mRaster;
    std::unordered_map<uint64_t, Prepared> mPrepared;
    std::vector<PaintVertex> mScratchVertices;
    std::vector<int> mScratchIndices;
    bool mBadIndexLogged = false;
};

// Writes 32-bit ARGB surface pixels to a PNG file; logs and returns false on failure.
bool SaveSurfacePng(SDL_Surface* surface, const std::string& path);

} // namespace engine
