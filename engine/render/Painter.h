#pragma once

#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"

#include <optional>
#include <span>
#include <string>
#include <vector>

namespace engine {

class Texture;

// One corner of a triangle: screen pixels (origin bottom-left), colour, texture coordinate
// (0..1, origin top-left as in the picture).
struct PaintVertex
{
    Vector2 position;
    Color color = Color::white();
    Vector2 uv;
};

// How a disc is lit. Each point's colour is the base colour with its channels scaled by
// 1 + amount (clamped), where the amount runs from `centre` at the middle to `rim` at the
// edge, plus `light` × (the point's offset from the centre over the radius) · `towards`
// (a unit direction on screen, y up): the side facing the light is brighter.
struct DiscShading
{
    float centre = 0.0f;
    float rim = 0.0f;
    float light = 0.0f;
    Vector2 towards{0.0f, 1.0f};

    // The colour at offset `unit` (radius 1) from the centre.
    Color At(const Color& base, Vector2 unit) const;
};

// Where the frame is drawn: the CPU rasteriser (CpuPainter: headless runs, screenshots, pixel
// tests, and the window without a hardware renderer) or SDL's renderer on the graphics card
// (the window's SdlPainter). Renderers and overlays draw through this interface only, so they
// look the same on either. Every coordinate is in screen pixels with the origin at the
// bottom-left; triangles blend "source over" what is there.
class Painter
{
public:
    virtual ~Painter() = default;
    Painter(const Painter&) = delete;
    Painter& operator=(const Painter&) = delete;

    int width() const { return mWidth; }
    int height() const { return mHeight; }

    // Every pixel, whatever the clip.
    virtual void Clear(const Color& color) = 0;
    // Indexed triangles, blended over what is there; `texture` may be null. Triangles naming a
    // corner that does not exist are skipped (logged once).
    virtual void DrawTriangles(std::span<const PaintVertex> vertices, std::span<const int> indices,
                               const Texture* texture = nullptr) = 0;
    // A filled circle shaded as `shading` says (a lit bead, seen from the front).
    virtual void DrawShadedDisc(Vector2 center, float radius, const Color& base, const DiscShading& shading);
    // Limits drawing to `clip` (null: the whole picture).
    virtual void SetClip(const std::optional<Rect>& clip) = 0;

    // The colour of one pixel, origin bottom-left; clear for pixels outside the picture.
    virtual Color ReadPixel(int x, int y) = 0;
    virtual bool SavePng(const std::string& path) = 0;
    // Draws whatever is still pending: called at each frame's end, before the picture is shown
    // or saved (painters that draw at once have nothing to do).
    virtual void Finish() {}
    // Frees what was prepared for drawing (textures, discs) and not used since the last sweep.
    virtual void SweepTextures() {}

    // A convex polygon in one colour (points in either winding).
    void FillConvex(std::span<const Vector2> points, const Color& color);
    void FillCircle(Vector2 center, float radius, const Color& color);
    // An axis-aligned picture: `uv` is the source rectangle in 0..1 texture coordinates.
    void DrawImage(const Texture& texture, const Rect& dest, const Rect& uv, const Color& tint);

    // Segments used for a circle of this radius in pixels.
    static int CircleSegments(float radius);

protected:
    Painter(int width, int height);
    // Whether a triangle's corners all exist; logs the first bad one.
    bool CornersExist(int a, int b, int c, int count);

private:
    int mWidth;
    int mHeight;
    std::vector<PaintVertex> mScratchVertices;
    std::vector<int> mScratchIndices;
    bool mBadIndexLogged = false;
};

} // namespace engine
