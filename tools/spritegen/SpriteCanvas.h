#pragma once

#include <cstdint>
#include <filesystem>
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
    using Paint = std::function<Rgba(float x, float y)>;
    // Composites `color` where `distance` is negative (x, y in pixels, origin top-left).
    void Fill(const Distance& distance, Rgba color);
    // The same with a colour that varies over the picture (gradients).
    void Fill(const Distance& distance, const Paint& paint);
    bool WritePng(const std::string& path) const;

    int width() const { return mWidth; }
    int height() const { return mHeight; }

private:
    int mWidth;
    int mHeight;
    std::vector<float> mPixels; // premultiplied RGBA
};

// Writes `canvas` as folder/name.png and prints the path; false (with a message) when it cannot.
bool SavePicture(const SpriteCanvas& canvas, const std::filesystem::path& folder, const std::string& name);

// Signed distances of the shapes the pictures are made of.
float CircleDistance(float x, float y, float cx, float cy, float radius);
float RoundedBoxDistance(float x, float y, float cx, float cy, float halfW, float halfH, float radius);
float SegmentDistance(float x, float y, float ax, float ay, float bx, float by, float halfWidth);
float StarDistance(float x, float y, float cx, float cy, float outer, float inner, int points);
// A closed polygon through `points` ({x, y} pairs, either winding).
float PolygonDistance(float x, float y, const std::vector<std::pair<float, float>>& points);

} // namespace spritegen
