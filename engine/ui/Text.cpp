/*
 * Draws a label by fetching a picture of its text from TextRasterizer and placing it in the box.
 * The picture is fetched again only when the key built from the current fields differs from mKey,
 * so Draw can run every frame cheaply.
 */
#include "engine/ui/Text.h"

#include "engine/render/Painter.h"

#include <cmath>

namespace engine {

namespace {
uint32_t Rgb(const Color& c)
{
    // Clamped first so no channel spills into its neighbour; 0.196 * 255 = 49.98 rounds to 50, or
    // 0x32.
    auto byte = [](float v) { return static_cast<uint32_t>(std::lround(Mathf::Clamp01(v) * 255.0f)); };
    return (byte(c.r) << 16) | (byte(c.g) << 8) | byte(c.b);
}
} // namespace

void Text::Draw(Painter& painter, const RectTransform::Placement& box, float alpha)
{
    const Color tint = DrawColor(alpha);
    if (text.empty() || tint.a <= 0.0f)
        return;
    // TextAnchor lists three columns per row, so its order matters: MiddleRight is 5, giving
    // column 2 and row 1.
    const int column = static_cast<int>(alignment) % 3;
    const int row = static_cast<int>(alignment) / 3;
    TextKey key{text,
                font,
                static_cast<int>(std::lround(static_cast<float>(fontSize) * box.scale.y)),
                std::max(0, static_cast<int>(std::floor(box.rect.width))),
                column,
                Rgb(tint)};
    if (!mTexture || !(key == mKey)) {
        mTexture = TextRasterizer::Get(key);
        mKey = std::move(key);
    }
    if (!mTexture)
        return;
    const Rect& r = box.rect;
    const float w = static_cast<float>(mTexture->width());
    const float h = static_cast<float>(mTexture->height());
    const float x = column == 0 ? r.x : column == 1 ? r.x + (r.width - w) * 0.5f : r.xMax() - w;
    // y grows upwards, so the upper row hangs from yMax.
    const float y = row == 0 ? r.yMax() - h : row == 1 ? r.y + (r.height - h) * 0.5f : r.y;
    // Whole pixels keep the glyphs crisp: the painter samples the nearest texel.
    const Rect dest{std::round(x), std::round(y), w, h};
    // The colour is already in the pixels, so only alpha is applied here.
    painter.DrawImage(*mTexture, dest, {0.0f, 0.0f, 1.0f, 1.0f}, {1.0f, 1.0f, 1.0f, tint.a});
}

} // namespace engine
