/*
 * Paints a sprite or plain box as textured triangles. Draw fits the sprite into its box, works out
 * its texture coordinates and then emits either one quad (whole image or straight fill) or a fan
 * around the centre (radial fill). Vertices get their texture coordinates from UvAt relative to
 * the whole fitted rectangle, so a partial fill crops the picture and does not squeeze it.
 */
#include "engine/ui/Image.h"

#include "engine/core/GameObject.h"
#include "engine/render/Painter.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace engine {

namespace {
// Texture coordinates (0..1, origin top-left) of a sprite's rectangle.
Rect SpriteUv(const Sprite* sprite)
{
    if (!sprite || !sprite->texture())
        return {0.0f, 0.0f, 1.0f, 1.0f};
    const float w = static_cast<float>(sprite->texture()->width());
    const float h = static_cast<float>(sprite->texture()->height());
    const Rect r = sprite->rect();
    // Sprite rectangles count y from the bottom, texture coordinates from the top. In a texture
    // 100 high, a sprite at y 20 with height 30 has its top at 50, giving 1 - 50/100 = 0.5 and a
    // height of 0.3.
    return {r.x / w, 1.0f - r.yMax() / h, r.width / w, r.height / h};
}

// Where a point of `dest` falls in the texture.
Vector2 UvAt(const Rect& dest, const Rect& uv, Vector2 p)
{
    // An empty rectangle would divide by zero; its points take the left or bottom edge instead.
    const float fx = dest.width != 0.0f ? (p.x - dest.x) / dest.width : 0.0f;
    const float fy = dest.height != 0.0f ? (p.y - dest.y) / dest.height : 0.0f;
    return {uv.x + fx * uv.width, uv.y + (1.0f - fy) * uv.height};
}

// The point where a ray from the centre of `r` at angle `a` (radians) leaves it.
Vector2 RayToEdge(const Rect& r, float a)
{
    const Vector2 c = r.center();
    const float dx = std::cos(a), dy = std::sin(a);
    const float hw = r.width * 0.5f, hh = r.height * 0.5f;
    // A ray almost parallel to a pair of edges never reaches them, so the huge distance lets the
    // other pair win the minimum. For a 200 by 100 box at angle 0, tx is 100 and the ray leaves at
    // the middle of the right edge.
    const float tx = std::fabs(dx) > 1e-6f ? hw / std::fabs(dx) : 1e30f;
    const float ty = std::fabs(dy) > 1e-6f ? hh / std::fabs(dy) : 1e30f;
    const float t = std::min(tx, ty);
    return {c.x + dx * t, c.y + dy * t};
}
} // namespace

void Image::SetFillAmount(float amount)
{
    mFillAmount = Mathf::Clamp01(amount);
}

void Image::SetNativeSize()
{
    auto* rt = GetComponent<RectTransform>();
    if (!sprite || !rt)
        return;
    // At 50 pixels per unit k is 2, so a sprite 64 pixels wide becomes 128 canvas units wide.
    const float k = 100.0f / sprite->pixelsPerUnit();
    rt->sizeDelta = {sprite->rect().width * k, sprite->rect().height * k};
    rt->anchorMax = rt->anchorMin;
}

Rect Image::FittedRect(const Rect& box) const
{
    if (!preserveAspect || !sprite || sprite->rect().height <= 0.0f || box.height <= 0.0f)
        return box;
    const float spriteAspect = sprite->rect().width / sprite->rect().height;
    const float boxAspect = box.width / box.height;
    // A sprite wider than the box keeps the full width and is centred vertically: 2:1 in a 100 by
    // 100 box gives 100 by 50, moved up by 25. Otherwise the height is kept and the sides are left
    // free.
    if (spriteAspect > boxAspect) {
        const float h = box.width / spriteAspect;
        return {box.x, box.y + (box.height - h) * 0.5f, box.width, h};
    }
    const float w = box.height * spriteAspect;
    return {box.x + (box.width - w) * 0.5f, box.y, w, box.height};
}

void Image::Draw(Painter& painter, const RectTransform::Placement& box, float alpha)
{
    const Color tint = DrawColor(alpha);
    if (tint.a <= 0.0f)
        return;
    const Rect dest = FittedRect(box.rect);
    const Rect uv = SpriteUv(sprite.get());
    const Texture* texture = sprite && sprite->texture() ? sprite->texture().get() : nullptr;
    auto drawRect = [&](const Rect& part) {
        const Vector2 corners[4] = {
            {part.x, part.y}, {part.xMax(), part.y}, {part.xMax(), part.yMax()}, {part.x, part.yMax()}};
        PaintVertex v[4];
        for (int i = 0; i < 4; ++i)
            v[i] = {corners[i], tint, UvAt(dest, uv, corners[i])};
        const int indices[6] = {0, 1, 2, 0, 2, 3};
        painter.DrawTriangles(v, indices, texture);
    };

    // A full straight fill equals the plain quad; a full radial one still goes through the fan.
    if (type == Type::Simple || (fillMethod != FillMethod::Radial360 && mFillAmount >= 1.0f)) {
        drawRect(dest);
        return;
    }
    if (mFillAmount <= 0.0f)
        return;
    switch (fillMethod) {
    case FillMethod::Horizontal: {
        const float w = dest.width * mFillAmount;
        // Origin 1 grows from the far edge: width 200 at 0.25 draws the last 50. Other values
        // count as 0.
        drawRect({fillOrigin == 1 ? dest.xMax() - w : dest.x, dest.y, w, dest.height});
        return;
    }
    case FillMethod::Vertical: {
        const float h = dest.height * mFillAmount;
        drawRect({dest.x, fillOrigin == 1 ? dest.yMax() - h : dest.y, dest.width, h});
        return;
    }
    case FillMethod::Radial360:
        break;
    }

    // A fan from the centre, sampled finely enough that the rectangle's corners stay sharp.
    static constexpr float START[4] = {-Mathf::PI * 0.5f, 0.0f, Mathf::PI * 0.5f, Mathf::PI};
    const float start = START[std::clamp(fillOrigin, 0, 3)];
    // Angles grow counter-clockwise with y pointing up, so clockwise is a negative sweep.
    const float sweep = 2.0f * Mathf::PI * mFillAmount * (fillClockwise ? -1.0f : 1.0f);
    // One step covers at most two degrees, so a quarter turn takes about 45; tiny fills still get
    // four.
    const int steps = std::max(4, static_cast<int>(std::ceil(std::fabs(sweep) / (Mathf::PI / 90.0f))));
    std::vector<PaintVertex> v;
    // The centre plus steps + 1 rim points, as both ends of the sweep are included.
    v.reserve(static_cast<size_t>(steps) + 2);
    v.push_back({dest.center(), tint, UvAt(dest, uv, dest.center())});
    for (int i = 0; i <= steps; ++i) {
        const Vector2 p = RayToEdge(dest, start + sweep * static_cast<float>(i) / static_cast<float>(steps));
        v.push_back({p, tint, UvAt(dest, uv, p)});
    }
    std::vector<int> indices;
    indices.reserve(static_cast<size_t>(steps) * 3);
    for (int i = 1; i <= steps; ++i)
        indices.insert(indices.end(), {0, i, i + 1});
    painter.DrawTriangles(v, indices, texture);
}

} // namespace engine
