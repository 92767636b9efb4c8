#include "PixelChecks.h"

#include "engine/render/CpuPainter.h"
#include "engine/render/Rasterizer.h"
#include "engine/render/Texture.h"
#include "engine/services/Log.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace engine;
using gallery::Near;

namespace {

int CountNear(Painter& p, const Color& expected, float tolerance = 0.02f)
{
    int n = 0;
    for (int y = 0; y < p.height(); ++y)
        for (int x = 0; x < p.width(); ++x)
            n += Near(p.ReadPixel(x, y), expected, tolerance) ? 1 : 0;
    return n;
}

void FillQuad(Painter& p, const Vector2 (&corners)[4], const Color& color)
{
    const PaintVertex v[4] = {
        {corners[0], color, {}}, {corners[1], color, {}}, {corners[2], color, {}}, {corners[3], color, {}}};
    const int indices[6] = {0, 1, 2, 0, 2, 3};
    p.DrawTriangles(v, indices);
}

TEST(Painter, QuadsBlendEachPixelOnceWithoutSeams)
{
    // Half-transparent white over black: a pixel blended twice along the shared diagonal would
    // read 0.75, a gap would read 0. Every covered pixel must read 0.5.
    const Color half{1.0f, 1.0f, 1.0f, 0.5f};
    const Color once{0.5f, 0.5f, 0.5f, 1.0f};
    const struct
    {
        const char* name;
        Vector2 corners[4];
        int area; // pixels whose centre lies inside
    } cases[] = {
        {"whole pixels", {{2, 2}, {12, 2}, {12, 10}, {2, 10}}, 80},
        {"half pixels", {{2.5f, 2.5f}, {12.5f, 2.5f}, {12.5f, 10.5f}, {2.5f, 10.5f}}, 80},
        {"fractions", {{2.3f, 1.7f}, {13.2f, 1.7f}, {13.2f, 9.6f}, {2.3f, 9.6f}}, 88},
        {"diamond", {{10, 2}, {18, 10}, {10, 18}, {2, 10}}, -1},
    };
    for (const auto& c : cases) {
        CpuPainter p(20, 20);
        p.Clear(Color::black());
        FillQuad(p, c.corners, half);
        const int inside = CountNear(p, once);
        const int untouched = CountNear(p, Color::black());
        EXPECT_EQ(inside + untouched, 400) << c.name; // nothing blended twice
        if (c.area >= 0)
            EXPECT_EQ(inside, c.area) << c.name;
        else
            EXPECT_NEAR(inside, 128, 8) << c.name;
    }
}

TEST(Painter, NeighbouringTrianglesShareTheirEdgeExactly)
{
    // A fan around an off-grid centre: each pixel of the disc belongs to exactly one triangle.
    CpuPainter p(64, 64);
    p.Clear(Color::black());
    p.FillCircle({31.3f, 32.7f}, 25.0f, {1.0f, 1.0f, 1.0f, 0.5f});
    const int inside = CountNear(p, {0.5f, 0.5f, 0.5f, 1.0f});
    EXPECT_EQ(inside + CountNear(p, Color::black()), 64 * 64);
    const int n = Painter::CircleSegments(25.0f);
    const float polygonArea =
        0.5f * static_cast<float>(n) * 25.0f * 25.0f * std::sin(2.0f * Mathf::PI / static_cast<float>(n));
    EXPECT_NEAR(inside, polygonArea, 25.0f);
}

TEST(Painter, TexturesAreSampledAtTheNearestTexelAndTinted)
{
    // 2 × 2 texture: red, green on the top row; blue, half-transparent white below.
    auto tex = std::make_shared<Texture>(
        2, 2, std::vector<uint8_t>{255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 128});
    CpuPainter p(8, 8);
    p.Clear(Color::black());
    p.DrawImage(*tex, {0, 0, 8, 8}, {0, 0, 1, 1}, Color::white());
    EXPECT_TRUE(Near(p.ReadPixel(1, 6), Color::red()));   // top left
    EXPECT_TRUE(Near(p.ReadPixel(6, 6), Color::green())); // top right
    EXPECT_TRUE(Near(p.ReadPixel(1, 1), Color::blue()));  // bottom left
    EXPECT_TRUE(Near(p.ReadPixel(6, 1), {0.5f, 0.5f, 0.5f, 1.0f}));

    p.DrawImage(*tex, {0, 0, 8, 8}, {0, 0, 1, 1}, {1.0f, 0.0f, 1.0f, 1.0f}); // magenta tint
    EXPECT_TRUE(Near(p.ReadPixel(6, 6), Color::black()));                    // green loses both channels

    // New pixels in the same texture are drawn next time.
    tex->SetPixels(std::vector<uint8_t>(16, 255));
    p.DrawImage(*tex, {0, 0, 8, 8}, {0, 0, 1, 1}, Color::white());
    EXPECT_EQ(CountNear(p, Color::white()), 64);
}

// Every texel of a 13 × 11 texture lands on one pixel, so each pixel's colour is known: the
// texel tinted and blended over the background. Spans of 13 and 11 pixels have tails after
// whole groups of four; upright the texels come from one texture row, turned from a column.
TEST(Painter, TintedTexelsBlendOverTheBackgroundInEveryPixelOfASpan)
{
    constexpr int kW = 13, kH = 11, kSize = 20;
    std::vector<uint8_t> rgba(kW * kH * 4);
    uint32_t seed = 12345u;
    for (size_t i = 0; i < rgba.size(); ++i) {
        seed = seed * 1664525u + 1013904223u;
        rgba[i] = static_cast<uint8_t>(seed >> 24);
        if (i % 4 == 3 && (seed >> 8) % 3 != 0) // alpha: a third of the texels clear or opaque
            rgba[i] = (seed >> 10) % 2 == 0 ? 0 : 255;
    }
    auto tex = std::make_shared<Texture>(kW, kH, rgba);
    const Color background{0.3f, 0.5f, 0.7f, 1.0f};
    const Color tints[] = {Color::white(), {1.0f, 1.0f, 1.0f, 0.37f}, {0.8f, 0.3f, 0.6f, 0.7f}};
    for (bool turned : {false, true}) {
        for (const Color& tint : tints) {
            CpuPainter p(kSize, kSize);
            p.Clear(background);
            // Upright: texel (i, j) on picture column 2 + i, row 3 + j from the top. Turned: on
            // column 2 + j, row 3 + i.
            const float w = static_cast<float>(turned ? kH : kW), h = static_cast<float>(turned ? kW : kH);
            const float left = 2.0f, top = static_cast<float>(kSize - 3);
            const Vector2 uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
            const Vector2 turnedUv[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
            const Vector2 corners[4] = {{left, top}, {left + w, top}, {left + w, top - h}, {left, top - h}};
            PaintVertex v[4];
            for (int k = 0; k < 4; ++k)
                v[k] = {corners[k], tint, turned ? turnedUv[k] : uv[k]};
            const int indices[6] = {0, 1, 2, 0, 2, 3};
            p.DrawTriangles(v, indices, tex.get());
            for (int i = 0; i < kW; ++i) {
                for (int j = 0; j < kH; ++j) {
                    const uint8_t* t = &rgba[(static_cast<size_t>(j) * kW + i) * 4];
                    const float a = t[3] / 255.0f * tint.a;
                    auto channel = [&](uint8_t texel, float tinted, float under) {
                        return texel / 255.0f * tinted * a + under * (1.0f - a);
                    };
                    const Color expected{channel(t[0], tint.r, background.r), channel(t[1], tint.g, background.g),
                                         channel(t[2], tint.b, background.b), a + (1.0f - a)};
                    const int column = 2 + (turned ? j : i), row = 3 + (turned ? i : j);
                    EXPECT_TRUE(Near(p.ReadPixel(column, kSize - 1 - row), expected, 3.0f / 255.0f))
                        << "texel " << i << "," << j << (turned ? " turned" : " upright") << " tint alpha " << tint.a;
                }
            }
        }
    }
}

TEST(Painter, ClipLimitsDrawingButNotClearing)
{
    CpuPainter p(10, 10);
    p.Clear(Color::black());
    p.SetClip(Rect{2, 3, 4, 5});
    FillQuad(p, {{-50, -50}, {50, -50}, {50, 50}, {-50, 50}}, Color::white());
    EXPECT_EQ(CountNear(p, Color::white()), 20);
    EXPECT_TRUE(Near(p.ReadPixel(2, 3), Color::white()));
    EXPECT_TRUE(Near(p.ReadPixel(5, 7), Color::white()));
    EXPECT_TRUE(Near(p.ReadPixel(6, 7), Color::black()));
    p.Clear(Color::red());
    EXPECT_EQ(CountNear(p, Color::red()), 100);
}

TEST(Painter, BrokenGeometryDrawsNothingAndDoesNotCrash)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    CpuPainter p(16, 16);
    p.Clear(Color::black());
    LogCapture log;
    const PaintVertex broken[3] = {
        {{nan, 1}, Color::white(), {}}, {{8, inf}, Color::white(), {}}, {{1, 8}, Color::white(), {}}};
    const int triangle[3] = {0, 1, 2};
    p.DrawTriangles(broken, triangle);
    const PaintVertex flat[3] = {
        {{1, 1}, Color::white(), {}}, {{5, 5}, Color::white(), {}}, {{9, 9}, Color::white(), {}}};
    p.DrawTriangles(flat, triangle);
    const int missing[6] = {0, 1, 7, 0, 1, -2};
    p.DrawTriangles(flat, missing);
    const PaintVertex badValues[3] = {
        {{1, 1}, {nan, 0, 0, 1}, {0, 0}}, {{15, 1}, Color::white(), {1e30f, 0}}, {{1, 15}, Color::white(), {0, nan}}};
    auto tex = Texture::Solid(2, 2, 0xffffffffu);
    p.DrawTriangles(badValues, triangle, tex.get());
    EXPECT_EQ(CountNear(p, Color::black()), 256);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "does not exist"));

    // Far outside the picture: clamped, not overflowed.
    FillQuad(p, {{-1e30f, -1e30f}, {1e30f, -1e30f}, {1e30f, 1e30f}, {-1e30f, 1e30f}}, Color::white());
    EXPECT_EQ(CountNear(p, Color::white()), 256);
}

TEST(Rasterizer, OverMatchesTheBlendFormula)
{
    const struct
    {
        uint32_t src, dst, expected;
    } cases[] = {
        {0xff102030u, 0xffffffffu, 0xff102030u}, // opaque source replaces
        {0x00000000u, 0xff405060u, 0xff405060u}, // clear source keeps
        {0x80808080u, 0xff000000u, 0xff808080u}, // half white over black
        {0x80000000u, 0xffffffffu, 0xff7f7f7fu}, // half black over white
        {0x80800000u, 0x00000000u, 0x80800000u}, // onto a clear picture alpha builds up
    };
    for (const auto& c : cases)
        EXPECT_EQ(Rasterizer::Over(c.src, c.dst), c.expected) << std::hex << c.src << " over " << c.dst;
}

// The disc is stamped from a prepared picture; the fan every other back end draws is the
// reference. They differ only where the fan's straight edges cut the circle, and by a level of
// rounding inside.
TEST(Painter, StampedDiscsMatchTheShadedFanAndKeepToTheClip)
{
    const DiscShading lit{0.12f, -0.1f, 0.14f, {-0.6f, 0.8f}};
    const Color ink{0.16f, 0.45f, 0.85f, 1.0f};
    struct FanPainter final : public Painter
    {
        CpuPainter& inner;
        explicit FanPainter(CpuPainter& p) : Painter(p.width(), p.height()), inner(p) {}
        void Clear(const Color& c) override { inner.Clear(c); }
        void DrawTriangles(std::span<const PaintVertex> v, std::span<const int> i, const Texture* t) override
        {
            inner.DrawTriangles(v, i, t);
        }
        void SetClip(const std::optional<Rect>& clip) override { inner.SetClip(clip); }
        Color ReadPixel(int x, int y) override { return inner.ReadPixel(x, y); }
        bool SavePng(const std::string& path) override { return inner.SavePng(path); }
    };
    for (const Vector2 center : {Vector2{20.0f, 20.0f}, Vector2{20.3f, 19.6f}}) {
        CpuPainter stamped(40, 40), fanned(40, 40);
        FanPainter fan(fanned);
        stamped.Clear(Color::white());
        fan.Clear(Color::white());
        stamped.DrawShadedDisc(center, 12.5f, ink, lit);
        fan.DrawShadedDisc(center, 12.5f, ink, lit);
        int inside = 0, apart = 0;
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 40; ++x) {
                const Color a = stamped.ReadPixel(x, y), b = fanned.ReadPixel(x, y);
                const float r = Vector2::Distance({x + 0.5f, y + 0.5f}, center);
                if (r < 11.5f) {
                    ++inside;
                    EXPECT_TRUE(Near(a, b, 0.02f)) << x << "," << y;
                } else if (!Near(a, b, 0.02f)) {
                    ++apart;
                }
            }
        EXPECT_GT(inside, 350);
        EXPECT_LT(apart, 40); // the rim pixels the 16-sided fan cuts off
        // Lit from the upper left: brighter there than at the lower right.
        EXPECT_GT(stamped.ReadPixel(14, 26).b, stamped.ReadPixel(26, 14).b);
    }
    CpuPainter clipped(40, 40);
    clipped.Clear(Color::white());
    clipped.SetClip(Rect{0, 0, 20, 40});
    clipped.DrawShadedDisc({20, 20}, 12.5f, ink, lit);
    EXPECT_TRUE(Near(clipped.ReadPixel(22, 20), Color::white()));
    EXPECT_FALSE(Near(clipped.ReadPixel(17, 20), Color::white()));
    clipped.SetClip(std::nullopt);
    clipped.DrawShadedDisc({-5, 50}, 12.5f, ink, lit); // mostly off the picture
    clipped.DrawShadedDisc({20, 20}, std::numeric_limits<float>::quiet_NaN(), ink, lit);
}

TEST(Rasterizer, ShadedSpansStepInFixedPointLikeTheFloatPath)
{
    // A wide shaded quad: every pixel is the interpolated colour, to within one level.
    CpuPainter p(256, 4);
    p.Clear(Color::black());
    const PaintVertex v[4] = {{{0, 0}, {0, 0, 0, 1}, {}},
                              {{256, 0}, {1, 0.5f, 0.25f, 1}, {}},
                              {{256, 4}, {1, 0.5f, 0.25f, 1}, {}},
                              {{0, 4}, {0, 0, 0, 1}, {}}};
    const int indices[6] = {0, 1, 2, 0, 2, 3};
    p.DrawTriangles(v, indices);
    for (int x = 0; x < 256; x += 17) {
        const float t = (static_cast<float>(x) + 0.5f) / 256.0f;
        EXPECT_TRUE(Near(p.ReadPixel(x, 1), {t, 0.5f * t, 0.25f * t, 1.0f}, 1.0f / 255.0f + 1e-4f)) << x;
    }
}

TEST(Rasterizer, TranslucentColourBlendsEveryPixelOfASpanAsOverDoes)
{
    // Spans of every length from 1 to 40 cover the wide steps, the narrow ones and the ends
    // left after them; each pixel must be exactly Over of the colour on what was there.
    constexpr int kW = 40, kH = 40;
    std::vector<uint32_t> pixels(kW * kH), before;
    uint32_t seed = 99u;
    for (uint32_t& px : pixels) {
        seed = seed * 1664525u + 1013904223u;
        px = 0xff000000u | (seed >> 8);
    }
    pixels[0] = 0; // over nothing the colour itself
    before = pixels;
    Rasterizer r(pixels.data(), kW, kH, kW);
    for (int row = 0; row < kH; ++row) {
        const float y0 = static_cast<float>(row), y1 = y0 + 1.0f, x1 = static_cast<float>(row + 1);
        const RasterVertex a{0, y0, 200, 100, 50, 140}, b{x1, y0, 200, 100, 50, 140}, c{x1, y1, 200, 100, 50, 140},
            d{0, y1, 200, 100, 50, 140};
        r.FillTriangle(a, b, c, nullptr);
        r.FillTriangle(a, c, d, nullptr);
    }
    const uint32_t colour = pixels[0];
    EXPECT_EQ(colour >> 24, 140u);
    for (int row = 0; row < kH; ++row)
        for (int x = 0; x < kW; ++x) {
            const size_t i = static_cast<size_t>(row) * kW + x;
            const uint32_t expected = x <= row ? Rasterizer::Over(colour, before[i]) : before[i];
            ASSERT_EQ(pixels[i], expected) << "row " << row << " pixel " << x;
        }
}

TEST(Rasterizer, TexturedSpansTintAndBlendEveryPixelAsOverDoes)
{
    // Row r holds a span of r + 1 pixels, so the wide steps, the narrow ones and the ends left
    // after them are all met; a pixel's texel is known (one texel per pixel, or one per two
    // when magnified), and it must come out exactly as that texel tinted and blended alone.
    constexpr int kSize = 48;
    std::vector<uint32_t> texels(kSize * kSize);
    uint32_t seed = 4242u;
    for (uint32_t& texel : texels) {
        seed = seed * 1664525u + 1013904223u;
        const uint32_t a = (seed >> 28) < 5 ? 255 : (seed >> 28) < 8 ? 0 : (seed >> 20) & 0xff;
        texel = Rasterizer::Premultiply((seed >> 8) & 0xff, (seed >> 12) & 0xff, (seed >> 16) & 0xff, a);
    }
    const TexelImage image{texels.data(), kSize, kSize};
    const struct
    {
        uint32_t r, g, b, a;
    } tints[] = {{255, 255, 255, 255}, {255, 255, 255, 140}, {200, 100, 50, 230}};
    const struct
    {
        bool turned;
        int pixelsPerTexel;
    } walks[] = {{false, 1}, {true, 1}, {false, 2}};
    auto div255 = [](uint32_t x) { return static_cast<uint32_t>(std::lround(x / 255.0)); };
    for (const auto& tint : tints) {
        for (const auto& walk : walks) {
            std::vector<uint32_t> pixels(kSize * kSize);
            for (uint32_t& px : pixels) {
                seed = seed * 1664525u + 1013904223u;
                px = 0xff000000u | (seed >> 8);
            }
            const std::vector<uint32_t> before = pixels;
            Rasterizer r(pixels.data(), kSize, kSize, kSize);
            const float scale = static_cast<float>(kSize * walk.pixelsPerTexel);
            auto corner = [&](float x, float y) {
                RasterVertex v{x,
                               y,
                               static_cast<float>(tint.r),
                               static_cast<float>(tint.g),
                               static_cast<float>(tint.b),
                               static_cast<float>(tint.a)};
                v.u = (walk.turned ? y : x) / scale;
                v.v = (walk.turned ? x : y) / scale;
                return v;
            };
            for (int row = 0; row < kSize - 8; ++row) {
                const float y0 = static_cast<float>(row), y1 = y0 + 1.0f, x1 = static_cast<float>(row + 1);
                r.FillTriangle(corner(0, y0), corner(x1, y0), corner(x1, y1), &image);
                r.FillTriangle(corner(0, y0), corner(x1, y1), corner(0, y1), &image);
            }
            const uint32_t ma = tint.a, mr = div255(tint.r * ma), mg = div255(tint.g * ma), mb = div255(tint.b * ma);
            for (int row = 0; row < kSize; ++row) {
                for (int x = 0; x < kSize; ++x) {
                    const size_t i = static_cast<size_t>(row) * kSize + x;
                    uint32_t expected = before[i];
                    if (row < kSize - 8 && x <= row) {
                        const int along = x / walk.pixelsPerTexel, across = row / walk.pixelsPerTexel;
                        const uint32_t t = walk.turned ? texels[static_cast<size_t>(along) * kSize + across]
                                                       : texels[static_cast<size_t>(across) * kSize + along];
                        const uint32_t src = (div255((t >> 24) * ma) << 24) | (div255(((t >> 16) & 0xff) * mr) << 16) |
                                             (div255(((t >> 8) & 0xff) * mg) << 8) | div255((t & 0xff) * mb);
                        if (src >> 24 != 0)
                            expected = Rasterizer::Over(src, before[i]);
                    }
                    ASSERT_EQ(pixels[i], expected) << "row " << row << " pixel " << x << (walk.turned ? " turned" : "")
                                                   << " per texel " << walk.pixelsPerTexel << " tint alpha " << tint.a;
                }
            }
        }
    }
}

} // namespace
