/*
 * Turns a sprite into two textured triangles. Corners places the quad in the world, and both
 * bounds and Render build on it; Render then projects the points through the view and pairs them
 * with texture coordinates.
 */
#include "engine/render/SpriteRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/render/Painter.h"

#include <algorithm>

namespace engine {

// Requires a sprite, which both callers check first. The order is bottom-left, bottom-right,
// top-right, top-left before the transform, and Render's vertices and indices rely on it.
void SpriteRenderer::Corners(Vector3 out[4]) const
{
    const Vector2 s = sprite->size();
    const Vector2 lo{-sprite->pivot().x * s.x, -sprite->pivot().y * s.y};
    const Vector2 hi = lo + s;
    const Transform& t = transform();
    out[0] = t.TransformPoint(Vector3{lo.x, lo.y, 0.0f});
    out[1] = t.TransformPoint(Vector3{hi.x, lo.y, 0.0f});
    out[2] = t.TransformPoint(Vector3{hi.x, hi.y, 0.0f});
    out[3] = t.TransformPoint(Vector3{lo.x, hi.y, 0.0f});
}

Rect SpriteRenderer::bounds() const
{
    if (!sprite)
        return {};
    Vector3 c[4];
    Corners(c);
    float minX = c[0].x, maxX = c[0].x, minY = c[0].y, maxY = c[0].y;
    for (const Vector3& p : c) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

void SpriteRenderer::Render(const RenderView& view)
{
    if (!sprite || !sprite->texture() || color.a <= 0.0f)
        return;
    Vector3 c[4];
    Corners(c);
    const Texture& tex = *sprite->texture();
    const Rect r = sprite->rect();
    const float w = static_cast<float>(tex.width()), h = static_cast<float>(tex.height());
    // Sprite rectangles count rows from the bottom; texture coordinates from the top.
    float u0 = r.x / w, u1 = r.xMax() / w;
    // For a texture 100 high and a rect from y 0 to 25, vBottom is 1 and vTop is 0.75.
    float vBottom = 1.0f - r.y / h, vTop = 1.0f - r.yMax() / h;
    // Flipping swaps texture coordinates only, so the quad, its pivot and bounds() stay as they
    // were.
    if (flipX)
        std::swap(u0, u1);
    if (flipY)
        std::swap(vBottom, vTop);
    const PaintVertex vertices[4] = {
        {view.ToScreen(c[0]), color, {u0, vBottom}},
        {view.ToScreen(c[1]), color, {u1, vBottom}},
        {view.ToScreen(c[2]), color, {u1, vTop}},
        {view.ToScreen(c[3]), color, {u0, vTop}},
    };
    // Both triangles share the diagonal from corner 0 to corner 2.
    const int indices[6] = {0, 1, 2, 0, 2, 3};
    view.painter.DrawTriangles(vertices, indices, &tex);
}

} // namespace engine
