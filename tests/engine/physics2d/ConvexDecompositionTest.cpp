/*
 * Checks that splitting an outline into convex pieces gives polygons that keep the vertex, winding
 * and area rules, and that their areas add up to the outline's. The helpers build test outlines
 * and judge the winding of a piece independently of the code under test. A second test feeds
 * outlines without usable area and expects an empty result from both entry points.
 */
#include "engine/physics2d/ConvexDecomposition.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using engine::ConvexDecomposition;
using engine::Vector2;

namespace {

// Takes its argument by value, so the caller's outline keeps its order and can be used for the
// other winding.
std::vector<Vector2> Reversed(std::vector<Vector2> v)
{
    std::reverse(v.begin(), v.end());
    return v;
}

// The outline of a stroke of width w along y = 0.3 sin(x), drawn with many samples.
std::vector<Vector2> StrokeOutline(int samples, float w)
{
    std::vector<Vector2> top, out;
    for (int i = 0; i < samples; ++i) {
        // Dividing by samples - 1 puts the last point exactly at x = 4, so samples must be at
        // least 2.
        const float x = -4.0f + 8.0f * static_cast<float>(i) / static_cast<float>(samples - 1);
        top.push_back({x, 0.3f * std::sin(x * 2.0f)});
    }
    for (auto p : top)
        out.push_back({p.x, p.y + w * 0.5f});
    // The lower edge runs backwards to close the loop. Both edges are shifted vertically, so the
    // thickness is w at each x and the area is 8 * w, which is 1.2 for w = 0.15.
    for (auto it = top.rbegin(); it != top.rend(); ++it)
        out.push_back({it->x, it->y - w * 0.5f});
    return out;
}

bool StrictlyConvexCcw(const std::vector<Vector2>& p)
{
    for (size_t i = 0; i < p.size(); ++i) {
        const Vector2 a = p[i], b = p[(i + 1) % p.size()], c = p[(i + 2) % p.size()];
        // Cross product of two consecutive edges, with indices wrapping past the end. Corner
        // (0,0), (1,0), (1,1) gives 1 * 1 - 0 * 0 = 1, a left turn. Zero also fails, so collinear
        // points are refused.
        if ((b.x - a.x) * (c.y - b.y) - (b.y - a.y) * (c.x - b.x) <= 0.0f)
            return false;
    }
    return true;
}

} // namespace

TEST(ConvexDecomposition, EveryPieceIsAValidBox2DPolygonAndAreaIsKept)
{
    // A 2 by 1 block minus a 1.6 by 0.8 notch: 2 - 1.28 = 0.72. Three pieces suffice, one for the
    // base and one for each arm.
    const std::vector<Vector2> u{{-1, 0}, {1, 0}, {1, 1}, {0.8f, 1}, {0.8f, 0.2f}, {-0.8f, 0.2f}, {-0.8f, 1}, {-1, 1}};
    const std::vector<Vector2> star{{0, 1},  {0.2f, 0.2f},   {1, 0},  {0.2f, -0.2f},
                                    {0, -1}, {-0.2f, -0.2f}, {-1, 0}, {-0.2f, 0.2f}};
    const struct
    {
        std::string name;
        std::vector<Vector2> outline;
        float area; // < 0: do not check (input not simple)
        size_t maxPieces;
    } cases[] = {
        {"square", {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, 1.0f, 1},
        {"U clockwise", Reversed(u), 0.72f, 3},
        {"U counter-clockwise", u, 0.72f, 3},
        {"star", star, 0.8f, 4},
        {"duplicates and collinear",
         {{0, 0}, {0, 0}, {0.5f, 0}, {1, 0}, {1, 0.0001f}, {1, 1}, {0, 1}, {0, 1}},
         1.0f,
         1},
        {"stroke of 400 samples", StrokeOutline(200, 0.15f), 8.0f * 0.15f, 400},
        {"bow tie (self-crossing)", {{0, 0}, {1, 1}, {1, 0}, {0, 1}}, -1.0f, 4},
    };
    for (const auto& c : cases) {
        const auto pieces = ConvexDecomposition::Decompose(c.outline);
        float area = 0.0f;
        EXPECT_FALSE(pieces.empty()) << c.name;
        EXPECT_LE(pieces.size(), c.maxPieces) << c.name;
        for (const auto& p : pieces) {
            EXPECT_GE(p.size(), 3u) << c.name;
            EXPECT_LE(p.size(), static_cast<size_t>(ConvexDecomposition::kMaxVertices)) << c.name;
            EXPECT_TRUE(StrictlyConvexCcw(p)) << c.name;
            EXPECT_GE(ConvexDecomposition::SignedArea(p), ConvexDecomposition::kMinArea) << c.name;
            area += ConvexDecomposition::SignedArea(p);
        }
        if (c.area > 0.0f) {
            // The tolerance is relative: an expected area of 1.2 may be off by 0.036.
            EXPECT_NEAR(area, c.area, c.area * 0.03f) << c.name;
        }
    }
}

TEST(ConvexDecomposition, DegenerateInputYieldsNoPieces)
{
    const std::vector<std::vector<Vector2>> cases{
        {},
        {{0, 0}, {1, 1}},
        {{0, 0}, {1, 0}, {2, 0}},                // collinear
        {{0, 0}, {0.001f, 0}, {0.001f, 0.001f}}, // welds to a point
        {{0, 0}, {1, 0}, {0.5f, 1e-7f}},         // no area
        {{0, 0}, {NAN, 0}, {1, 1}},
    };
    // Both functions must refuse these on their own. The NaN outline matters because comparisons
    // with NaN are false, so a plain "area too small" test would let it through.
    for (const auto& outline : cases) {
        EXPECT_TRUE(ConvexDecomposition::Decompose(outline).empty());
        EXPECT_TRUE(ConvexDecomposition::ValidPiece(outline).empty());
    }
}
