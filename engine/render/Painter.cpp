/*
 * Reduces polygons, circles, discs and pictures to indexed triangles and hands them to
 * DrawTriangles, which each concrete painter supplies. Polygons and discs are assembled in shared
 * scratch buffers that are cleared and refilled per shape, so a DrawTriangles implementation must
 * not call back into those methods while reading its spans. Circles go through FillConvex; discs
 * build their own fan so that each corner can carry its own shade.
 */
#include "engine/render/Painter.h"

#include "engine/math/Mathf.h"
#include "engine/services/Log.h"

#include <algorithm>
#include <cmath>

namespace engine {

Color DiscShading::At(const Color& base, Vector2 unit) const
{
    const float k = 1.0f + centre + (rim - centre) * unit.magnitude() + light * Vector2::Dot(unit, towards);
    return {Mathf::Clamp01(base.r * k), Mathf::Clamp01(base.g * k), Mathf::Clamp01(base.b * k), base.a};
}

Painter::Painter(int width, int height) : mWidth(std::max(1, width)), mHeight(std::max(1, height)) {}

bool Painter::CornersExist(int a, int b, int c, int count)
{
    if (a >= 0 && b >= 0 && c >= 0 && a < count && b < count && c < count)
        return true;
    // One flag per painter, so a bad mesh drawn every frame logs once instead of flooding the log.
    if (!mBadIndexLogged)
        Debug::LogErrorf("Painter: triangle corner {} of {} does not exist; skipped", std::max({a, b, c}), count);
    mBadIndexLogged = true;
    return false;
}

void Painter::FillConvex(std::span<const Vector2> points, const Color& color)
{
    if (points.size() < 3)
        return;
    mScratchVertices.clear();
    for (Vector2 p : points)
        mScratchVertices.push_back({p, color, {}});
    mScratchIndices.clear();
    // A fan from point 0, which convexity keeps free of overlaps: five points give {0,1,2},
    // {0,2,3}, {0,3,4}.
    for (int i = 1; i + 1 < static_cast<int>(points.size()); ++i)
        mScratchIndices.insert(mScratchIndices.end(), {0, i, i + 1});
    DrawTriangles(mScratchVertices, mScratchIndices);
}

// Radius 10 gives 7, raised to 12; 40 gives 30; 100 gives 75, cut to 64. FillCircle's fixed array
// relies on that upper limit.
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

void Painter::DrawShadedDisc(Vector2 center, float radius, const Color& base, const DiscShading& shading)
{
    // Written as a negation so that a NaN radius is rejected as well.
    if (!(radius > 0.0f) || !std::isfinite(center.x) || !std::isfinite(center.y))
        return;
    // A fan from the centre; the colours between the corners are interpolated.
    const int segments = CircleSegments(radius);
    mScratchVertices.clear();
    mScratchVertices.push_back({center, shading.At(base, {}), {}});
    for (int i = 0; i < segments; ++i) {
        const float a = 2.0f * Mathf::PI * static_cast<float>(i) / static_cast<float>(segments);
        const Vector2 unit{std::cos(a), std::sin(a)};
        mScratchVertices.push_back({center + unit * radius, shading.At(base, unit), {}});
    }
    mScratchIndices.clear();
    for (int i = 0; i < segments; ++i)
        mScratchIndices.insert(mScratchIndices.end(), {0, 1 + i, 1 + (i + 1) % segments});
    DrawTriangles(mScratchVertices, mScratchIndices);
}

// Screen y runs up while texture v runs down, so the bottom corners take uv.yMax().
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

} // namespace engine
