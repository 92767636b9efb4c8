#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace spritegen {

struct Rgba
{
    float r, g, b, a;
};

// A square RGBA picture that shapes are composited onto with anti-aliased edges: each shape is
// a signed distance (negative inside, in pixels) and coverage fades over one pixel at the edge.
class SpriteCanvas
{
public:
    SpriteCanvas(int width, int height);

    using Distance = std::function<float(float x, float y)>;
    // Composites `color` where `distance` is negative (x, y in pixels, origin top-left).
    void Fill(const Distance& distance, Rgba color);
    bool WritePng(const std::string& path) const;

    int width() const { return mWidth; }
    int height() const { return mHeight; }

private:
    int mWidth;
    int mHeight;
    std::vector<float> mPixels; // premultiplied RGBA
};

// Signed distances of the shapes the pictures are made of.
float CircleDistance(float x, float y, float cx, float cy, float radius);
float RoundedBoxDistance(float x, float y, float cx, float cy, float halfW, float halfH, float radius);
float SegmentDistance(float x, float y, float ax, float ay, float bx, float by, float halfWidth);
float StarDistance(float x, float y, float cx, float cy, float outer, float inner, int points);

} // namespace spritegen
