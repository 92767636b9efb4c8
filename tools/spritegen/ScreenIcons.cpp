/*
 * Draws a set of tiles, symbols and a bee, and returns them as named canvases, leaving the saving
 * to the caller. Most shapes are small local distance functions used twice: once shifted down in
 * SHADOW, then in place in the main colour. The shadow has to be filled first so that the shape
 * covers all but its lower rim. Local functions are captured by reference, which works because
 * Fill evaluates them before it returns.
 */
#include "ScreenIcons.h"

#include "Palette.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace spritegen {

namespace {

constexpr Rgba CREAM{1.0f, 0.94f, 0.80f, 1.0f};
constexpr Rgba STONE{0.78f, 0.77f, 0.80f, 1.0f};
constexpr Rgba HOLE{0.27f, 0.25f, 0.33f, 0.45f};
constexpr Rgba WING{1.0f, 1.0f, 1.0f, 0.75f};

struct Point
{
    float x, y;
};

// Signed distance to a convex polygon given clockwise on screen (y down): the largest of the
// distances to its edges' lines, exact enough for one pixel of edge.
float ConvexDistance(float x, float y, std::initializer_list<Point> points)
{
    // With no points this value is returned unchanged and counts as inside everywhere.
    float d = -1e9f;
    const Point* p = points.begin();
    const size_t n = points.size();
    for (size_t i = 0; i < n; ++i) {
        const Point a = p[i], b = p[(i + 1) % n];
        const float ex = b.x - a.x, ey = b.y - a.y;
        const float length = std::hypot(ex, ey);
        // The cross product divided by the edge length is the distance to the edge's line,
        // positive on the outer side. With the points in the opposite order the signs flip, no
        // point is inside, and the shape vanishes.
        d = std::max(d, ((x - a.x) * ey - (y - a.y) * ex) / length);
    }
    return d;
}

// Both strokes have round ends and share b, which gives the corner a round joint.
float Chevron(float x, float y, Point a, Point b, Point c, float halfWidth)
{
    return std::min(SegmentDistance(x, y, a.x, a.y, b.x, b.y, halfWidth),
                    SegmentDistance(x, y, b.x, b.y, c.x, c.y, halfWidth));
}

SpriteCanvas Tile(Rgba face)
{
    SpriteCanvas c(128, 128);
    // The shadow sits 6 lower than the face and ends at y = 126, still on the canvas.
    c.Fill([](float x, float y) { return RoundedBoxDistance(x, y, 64, 68, 60, 58, 22); }, SHADOW);
    c.Fill([](float x, float y) { return RoundedBoxDistance(x, y, 64, 62, 60, 58, 22); }, face);
    return c;
}

SpriteCanvas Lock()
{
    SpriteCanvas c(128, 128);
    auto shackle = [](float x, float y) {
        // Only the ring's upper half is kept; 1e9 means far outside, so the minimum below picks
        // the legs. They stand at 64 - 26 and 64 + 26 with the same half width of 8 and continue
        // the arch without a step.
        const float arch = y <= 52.0f ? std::fabs(CircleDistance(x, y, 64, 52, 26)) - 8.0f : 1e9f;
        return std::min({arch, SegmentDistance(x, y, 38, 52, 38, 72, 8), SegmentDistance(x, y, 90, 52, 90, 72, 8)});
    };
    // Sampling at y - 4 moves the shape 4 down. This shadow overlaps the body's, but the white
    // body covers the doubled part.
    c.Fill([&](float x, float y) { return shackle(x, y - 4.0f); }, SHADOW);
    c.Fill([](float x, float y) { return RoundedBoxDistance(x, y, 64, 90, 40, 30, 10); }, SHADOW);
    c.Fill(shackle, WHITE);
    c.Fill([](float x, float y) { return RoundedBoxDistance(x, y, 64, 84, 40, 30, 10); }, WHITE);
    c.Fill([](float x, float y) { return CircleDistance(x, y, 64, 78, 8); }, HOLE);
    c.Fill([](float x, float y) { return SegmentDistance(x, y, 64, 80, 64, 96, 4); }, HOLE);
    return c;
}

SpriteCanvas Arrow(bool right)
{
    SpriteCanvas c(128, 128);
    const float s = right ? 1.0f : -1.0f;
    auto arrow = [s](float x, float y) {
        // For the left arrow this is 128 - x, a mirror image: the pixel at x = 44 samples the tip
        // at 84.
        const float mx = 64.0f + s * (x - 64.0f);
        return Chevron(mx, y, {46, 26}, {84, 64}, {46, 102}, 11);
    };
    c.Fill([&](float x, float y) { return arrow(x, y - 5.0f); }, SHADOW);
    c.Fill(arrow, WHITE);
    return c;
}

SpriteCanvas Home()
{
    SpriteCanvas c(128, 128);
    auto house = [](float x, float y) {
        return std::min(Chevron(x, y, {20, 66}, {64, 26}, {108, 66}, 9), RoundedBoxDistance(x, y, 64, 86, 30, 26, 6));
    };
    c.Fill([&](float x, float y) { return house(x, y - 5.0f); }, SHADOW);
    c.Fill(house, WHITE);
    // The door ends at y = 112, level with the bottom of the walls.
    c.Fill([](float x, float y) { return RoundedBoxDistance(x, y, 64, 96, 9, 16, 4); }, HOLE);
    return c;
}

SpriteCanvas Replay()
{
    SpriteCanvas c(128, 128);
    const float pi = 3.14159265f;
    auto arc = [pi](float x, float y) {
        const float ring = std::fabs(CircleDistance(x, y, 64, 66, 36)) - 8.0f;
        const float angle = std::atan2(y - 66.0f, x - 64.0f); // 0 right, -pi/2 up (y down)
        // Opens the ring from straight up to 22.5 degrees above the right, where y down makes
        // upward angles negative.
        return angle > -pi / 2.0f && angle < -pi / 8.0f ? 1e9f : ring;
    };
    // The head is centred on y = 30, the ring's top (66 - 36), and points right, so the arrow
    // turns clockwise. Its points must stay clockwise for ConvexDistance.
    auto head = [](float x, float y) { return ConvexDistance(x, y, {{62, 12}, {86, 30}, {62, 48}}); };
    // Arc and head share one shadow fill, as two would darken their overlap. The opaque white
    // parts can be filled separately.
    c.Fill([&](float x, float y) { return std::min(arc(x, y - 5.0f), head(x, y - 5.0f)); }, SHADOW);
    c.Fill(arc, WHITE);
    c.Fill(head, WHITE);
    return c;
}

SpriteCanvas Skip()
{
    SpriteCanvas c(128, 128);
    auto both = [](float x, float y) {
        return std::min(ConvexDistance(x, y, {{22, 30}, {64, 64}, {22, 98}}),
                        ConvexDistance(x, y, {{62, 30}, {104, 64}, {62, 98}})) -
               3.0f;
    };
    c.Fill([&](float x, float y) { return both(x, y - 5.0f); }, SHADOW);
    c.Fill(both, WHITE);
    return c;
}

SpriteCanvas Bee()
{
    SpriteCanvas c(256, 192);
    auto body = [](float x, float y) {
        // Dividing by 1.35 stretches the circle sideways into a body about 75.6 by 56 in half
        // sizes.
        const float dx = (x - 128.0f) / 1.35f, dy = y - 110.0f;
        return (std::hypot(dx, dy) - 56.0f);
    };
    c.Fill([&](float x, float y) { return body(x, y - 8.0f); }, SHADOW);
    // The wings go between shadow and body, so the body hides their lower parts.
    c.Fill([](float x, float y) { return CircleDistance(x, y, 96, 48, 38); }, WING);
    c.Fill([](float x, float y) { return CircleDistance(x, y, 160, 48, 38); }, WING);
    c.Fill(body, AMBER);
    for (float stripe : {104.0f, 136.0f, 168.0f})
        c.Fill([&, stripe](float x, float y) { return std::max(std::fabs(x - stripe) - 8.0f, body(x, y)); }, INK);
    c.Fill([](float x, float y) { return CircleDistance(x, y, 74, 100, 8); }, INK);
    c.Fill([](float x, float y) { return SegmentDistance(x, y, 52, 118, 62, 124, 3); }, INK);
    return c;
}

} // namespace

std::vector<std::pair<std::string, SpriteCanvas>> ScreenIcons()
{
    std::vector<std::pair<std::string, SpriteCanvas>> icons;
    icons.emplace_back("LevelTile", Tile(CREAM));
    icons.emplace_back("LevelTileLocked", Tile(STONE));
    icons.emplace_back("FindingTile", Tile(SKY));
    icons.emplace_back("Lock", Lock());
    icons.emplace_back("ArrowLeft", Arrow(false));
    icons.emplace_back("ArrowRight", Arrow(true));
    icons.emplace_back("Home", Home());
    icons.emplace_back("Replay", Replay());
    icons.emplace_back("Skip", Skip());
    icons.emplace_back("Bee", Bee());
    return icons;
}

} // namespace spritegen
