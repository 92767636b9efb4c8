/*
 * Holds an RGBA picture in floats, paints shapes into it and writes it as a PNG. Shapes are signed
 * distance functions, negative inside, measured in pixels; Fill turns the distance at each pixel's
 * centre into coverage and blends the colour over what is there. Colours are kept multiplied by
 * their alpha until WritePng divides it out again. The distance functions at the end are the
 * building blocks for the shapes.
 */
#include "SpriteCanvas.h"

#include <stb/stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace spritegen {

// Starts fully transparent. The cast comes first so that the product is computed in size_t, not
// int.
SpriteCanvas::SpriteCanvas(int width, int height)
    : mWidth(width), mHeight(height), mPixels(static_cast<size_t>(width) * height * 4, 0.0f)
{}

void SpriteCanvas::Fill(const Distance& distance, Rgba color)
{
    Fill(distance, [color](float, float) { return color; });
}

void SpriteCanvas::Fill(const Distance& distance, const Paint& paint)
{
    for (int y = 0; y < mHeight; ++y) {
        for (int x = 0; x < mWidth; ++x) {
            const float d = distance(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
            // Blends the edge over one pixel: distance -0.5 gives full coverage, 0 gives half, 0.5
            // gives none.
            const float coverage = std::clamp(0.5f - d, 0.0f, 1.0f);
            if (coverage <= 0.0f)
                continue;
            const Rgba color = paint(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
            const float a = color.a * coverage;
            float* p = &mPixels[(static_cast<size_t>(y) * mWidth + x) * 4];
            // Source-over blending with premultiplied colour. An opaque edge at half coverage over
            // a shadow of alpha 0.12 ends at 0.5 + 0.12 * 0.5 = 0.56.
            p[0] = color.r * a + p[0] * (1.0f - a);
            p[1] = color.g * a + p[1] * (1.0f - a);
            p[2] = color.b * a + p[2] * (1.0f - a);
            p[3] = a + p[3] * (1.0f - a);
        }
    }
}

bool SpriteCanvas::WritePng(const std::string& path) const
{
    std::vector<uint8_t> bytes(mPixels.size());
    for (size_t i = 0; i < mPixels.size(); i += 4) {
        const float a = mPixels[i + 3];
        for (int c = 0; c < 3; ++c) {
            // PNG stores colour not multiplied by alpha. Untouched pixels have alpha 0 and become
            // black instead of dividing by zero.
            const float straight = a > 0.0f ? mPixels[i + c] / a : 0.0f;
            bytes[i + c] = static_cast<uint8_t>(std::lround(std::clamp(straight, 0.0f, 1.0f) * 255.0f));
        }
        bytes[i + 3] = static_cast<uint8_t>(std::lround(std::clamp(a, 0.0f, 1.0f) * 255.0f));
    }
    return stbi_write_png(path.c_str(), mWidth, mHeight, 4, bytes.data(), mWidth * 4) != 0;
}

// Does not create the folder, which must exist already.
bool SavePicture(const SpriteCanvas& canvas, const std::filesystem::path& folder, const std::string& name)
{
    const auto path = (folder / (name + ".png")).string();
    if (!canvas.WritePng(path)) {
        std::fprintf(stderr, "spritegen: cannot write %s\n", path.c_str());
        return false;
    }
    std::printf("%s\n", path.c_str());
    return true;
}

float CircleDistance(float x, float y, float cx, float cy, float radius)
{
    return std::hypot(x - cx, y - cy) - radius;
}

float RoundedBoxDistance(float x, float y, float cx, float cy, float halfW, float halfH, float radius)
{
    // The half sizes include the rounding, so `radius` must not exceed either. When it equals
    // halfH, the ends are half circles.
    const float qx = std::fabs(x - cx) - (halfW - radius);
    const float qy = std::fabs(y - cy) - (halfH - radius);
    const float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
    return outside + std::min(std::max(qx, qy), 0.0f) - radius;
}

float SegmentDistance(float x, float y, float ax, float ay, float bx, float by, float halfWidth)
{
    const float px = x - ax, py = y - ay, dx = bx - ax, dy = by - ay;
    // Position of the nearest point along the segment; the clamp gives round ends. The two ends
    // must differ, since the squared length is the divisor.
    const float t = std::clamp((px * dx + py * dy) / (dx * dx + dy * dy), 0.0f, 1.0f);
    return std::hypot(px - dx * t, py - dy * t) - halfWidth;
}

float StarDistance(float x, float y, float cx, float cy, float outer, float inner, int points)
{
    const float pi = 3.14159265f;
    std::vector<std::pair<float, float>> vertices;
    for (int k = 0; k < points * 2; ++k) {
        const float r = k % 2 == 0 ? outer : inner;
        // Starts at the top and alternates between the radii: 8 points give 16 corners, 22.5
        // degrees apart.
        const float a = -pi / 2.0f + pi * static_cast<float>(k) / static_cast<float>(points);
        vertices.emplace_back(cx + std::cos(a) * r, cy + std::sin(a) * r);
    }
    return PolygonDistance(x, y, vertices);
}

float PolygonDistance(float x, float y, const std::vector<std::pair<float, float>>& points)
{
    // Inside test against the polygon, with the distance to its nearest edge.
    float best = 1e9f;
    bool inside = false;
    const size_t n = points.size();
    for (size_t i = 0, j = n - 1; i < n; j = i++) {
        const auto [xi, yi] = points[i];
        const auto [xj, yj] = points[j];
        // Counts edges crossed by a ray to the right; an odd count means inside. Horizontal edges
        // fail the first test, so yj - yi is never 0 in the division.
        if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi)
            inside = !inside;
        best = std::min(best, SegmentDistance(x, y, xi, yi, xj, yj, 0.0f));
    }
    return inside ? -best : best;
}

} // namespace spritegen
