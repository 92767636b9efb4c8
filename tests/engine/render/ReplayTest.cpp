#include "engine/render/CpuPainter.h"
#include "engine/render/Texture.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>

using namespace engine;

namespace {

constexpr int kSize = 64;

// What a frame varies; the defaults are the frame every case starts from.
struct Frame
{
    Color background{0.2f, 0.3f, 0.4f, 1.0f};
    bool clear = true;
    uint32_t texelSeed = 0;      // new pixels for the texture before the frame (same texture, new version)
    bool texelsMidFrame = false; // new pixels between the texture's two draws
    std::optional<Rect> clip = Rect{8, 8, 40, 40};
    Vector2 disc{30.3f, 34.6f};
    float light = 0.3f;
    Color clipped{0.1f, 0.9f, 0.3f, 0.6f};
    Color last{1.0f, 0.5f, 0.0f, 0.5f};
    bool readHalfway = false; // a pixel read between two commands
};

std::vector<uint8_t> Texels(uint32_t seed)
{
    std::vector<uint8_t> rgba(16 * 16 * 4);
    for (size_t i = 0; i < rgba.size(); ++i)
        rgba[i] = static_cast<uint8_t>((i * 37 + seed * 101) % 251);
    return rgba;
}

void Quad(Painter& p, Rect r, const Color& c, const Texture* texture = nullptr)
{
    const PaintVertex v[4] = {{{r.x, r.y}, c, {0, 1}},
                              {{r.xMax(), r.y}, c, {1, 1}},
                              {{r.xMax(), r.yMax()}, c, {1, 0}},
                              {{r.x, r.yMax()}, c, {0, 0}}};
    const int indices[6] = {0, 1, 2, 0, 2, 3};
    p.DrawTriangles(v, indices, texture);
}

void Draw(Painter& p, Texture& texture, const Frame& f)
{
    if (f.texelSeed)
        texture.SetPixels(Texels(f.texelSeed));
    if (f.clear)
        p.Clear(f.background);
    Quad(p, {0, 0, kSize, kSize}, {0.0f, 0.0f, 0.0f, 0.4f}); // a shade over everything
    Quad(p, {4.5f, 6.2f, 30, 28}, {1, 1, 1, 0.8f}, &texture);
    if (f.texelsMidFrame)
        texture.SetPixels(Texels(f.texelSeed + 7));
    Quad(p, {20, 26.5f, 30, 30}, {1, 1, 1, 1}, &texture);
    if (f.readHalfway)
        p.ReadPixel(3, 3);
    p.DrawShadedDisc(f.disc, 9.3f, {0.2f, 0.5f, 0.9f, 0.9f}, {0.1f, -0.3f, f.light, {0.6f, 0.8f}});
    p.SetClip(f.clip);
    Quad(p, {2, 2, 60, 60}, f.clipped);
    p.SetClip(std::nullopt);
    Quad(p, {40, 3, 20, 50}, f.last);
}

bool SamePixels(SDL_Surface* a, SDL_Surface* b)
{
    for (int y = 0; y < a->h; ++y)
        if (std::memcmp(static_cast<uint8_t*>(a->pixels) + static_cast<size_t>(y) * a->pitch,
                        static_cast<uint8_t*>(b->pixels) + static_cast<size_t>(y) * b->pitch,
                        static_cast<size_t>(a->w) * 4) != 0)
            return false;
    return true;
}

enum class Expect {
    Whole,    // every command drawn
    Restored, // a kept copy restored, the rest drawn
    Skipped,  // nothing drawn
    Any,
};

TEST(CpuPainterReplay, EveryFrameMatchesDrawingEverything)
{
    const Frame base;
    auto with = [&base](const std::function<void(Frame&)>& change) {
        Frame f = base;
        change(f);
        return f;
    };
    // Applied to both painters before the frame: someone else writes into the picture.
    auto scribble = [](CpuPainter& p) {
        SDL_Surface* s = p.surfaceToWrite();
        std::memset(s->pixels, 0x5a, static_cast<size_t>(s->pitch) * 8);
    };
    const struct
    {
        const char* name;
        Frame frame;
        Expect expect;
        bool scribbled = false;
    } cases[] = {
        {"first", base, Expect::Whole},
        {"same again", base, Expect::Skipped},
        {"same a third time", base, Expect::Skipped},
        // The first departure keeps a copy where it departs; the next one restores it, with the
        // clip then in force (not the one the frame before left behind).
        {"clipped command changed", with([](Frame& f) {
             f.clipped = {0.9f, 0.9f, 0.3f, 0.6f};
         }),
         Expect::Any},
        {"clipped command changed again", with([](Frame& f) {
             f.clipped = {0.9f, 0.2f, 0.3f, 0.6f};
         }),
         Expect::Restored},
        // The copy kept before the clipped command serves a later departure too.
        {"last command changed", with([](Frame& f) {
             f.last = {0.0f, 0.5f, 1.0f, 0.5f};
         }),
         Expect::Restored},
        {"last command changed again", with([](Frame& f) {
             f.last = {0.5f, 0.5f, 1.0f, 0.7f};
         }),
         Expect::Restored},
        {"first command changed", with([](Frame& f) {
             f.background = {0.9f, 0.1f, 0.1f, 1.0f};
         }),
         Expect::Whole},
        {"back to the first", base, Expect::Any},
        // The copy kept holds the texture's old version: it must not be restored.
        {"texture's new version", with([](Frame& f) { f.texelSeed = 3; }), Expect::Whole},
        {"texture's next version", with([](Frame& f) { f.texelSeed = 4; }), Expect::Restored},
        {"texture changed between its draws", with([](Frame& f) {
             f.texelSeed = 5;
             f.texelsMidFrame = true;
         }),
         Expect::Any},
        {"clip moved", with([](Frame& f) {
             f.clip = Rect{9, 8, 40, 40};
         }),
         Expect::Any},
        {"clip gone", with([](Frame& f) { f.clip = std::nullopt; }), Expect::Any},
        {"disc moved a quarter pixel", with([](Frame& f) { f.disc.x += 0.25f; }), Expect::Any},
        {"disc lit otherwise", with([](Frame& f) { f.light = 0.31f; }), Expect::Any},
        {"settled", base, Expect::Any},
        {"settled again", base, Expect::Skipped},
        {"written by someone else", base, Expect::Whole, true},
        {"settled after the write", base, Expect::Skipped},
        {"no clear, blended over the last", with([](Frame& f) { f.clear = false; }), Expect::Any},
        {"no clear again: blended once more", with([](Frame& f) { f.clear = false; }), Expect::Whole},
        {"read halfway", with([](Frame& f) { f.readHalfway = true; }), Expect::Any},
        {"read halfway again", with([](Frame& f) { f.readHalfway = true; }), Expect::Any},
    };
    auto replayedTexture = std::make_shared<Texture>(16, 16, Texels(1));
    auto plainTexture = std::make_shared<Texture>(16, 16, Texels(1));
    CpuPainter replayed(kSize, kSize), plain(kSize, kSize);
    for (const auto& c : cases) {
        if (c.scribbled) {
            scribble(replayed);
            scribble(plain);
        }
        Draw(replayed, *replayedTexture, c.frame);
        replayed.Finish();
        // The plain painter forgets every frame: it draws each command of each frame.
        Draw(plain, *plainTexture, c.frame);
        plain.surfaceToWrite();
        ASSERT_TRUE(SamePixels(replayed.surface(), plain.surface())) << c.name;
        const auto& r = replayed.lastReplay();
        switch (c.expect) {
        case Expect::Whole:
            EXPECT_TRUE(r.restored == 0 && r.skipped == 0) << c.name;
            break;
        case Expect::Restored:
            EXPECT_GT(r.restored, 0) << c.name;
            EXPECT_GT(r.drawn, 0) << c.name;
            break;
        case Expect::Skipped:
            EXPECT_EQ(r.skipped, 1) << c.name;
            break;
        case Expect::Any:
            break;
        }
    }
}

TEST(CpuPainterReplay, PicturesAreDrawnBeforeEveryRead)
{
    CpuPainter p(8, 8);
    p.Clear(Color::red());
    EXPECT_EQ(p.ReadPixel(1, 1).r, 1.0f);
    p.Clear(Color::blue());
    SDL_Surface* s = p.surface();
    EXPECT_EQ(static_cast<const uint32_t*>(s->pixels)[0], 0xff0000ffu);
    // A Clear after drawing draws what came before, so a painter nobody reads still paints
    // (until a Finish shows that frames end there).
    p.Clear(Color::green());
    p.Clear(Color::white());
    EXPECT_EQ(p.lastReplay().drawn, 2); // the opening clip and the green
}

} // namespace
