/*
 * Draws the pets, backgrounds, frames, switches and icons from code and saves each as a PNG. A
 * picture is a stack of fills on a canvas: each shape is a signed distance function, negative
 * inside, and later fills cover earlier ones, so the order of calls decides what lies on top. Pets
 * are first described as lists of layers, so that one list yields both the coloured picture and
 * the locked silhouette. Backgrounds go through a wrapper that scales a smaller layout grid up to
 * the canvas. DrawHivoraPictures runs it all and gathers the results of the saves.
 */
#include "HivoraPictures.h"

#include "Palette.h"
#include "SpriteCanvas.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace spritegen {

namespace {

constexpr Rgba PINK{1.0f, 0.70f, 0.74f, 1.0f};
constexpr Rgba GREY_LINE{0.86f, 0.84f, 0.89f, 1.0f};
// Opaque, because the outline shapes of a pet overlap and a translucent colour would show a darker
// patch wherever they do.
constexpr Rgba SILHOUETTE{0.47f, 0.45f, 0.55f, 1.0f};

// One shape of a pet: `outline` shapes make the silhouette, the others are features.
struct Layer
{
    // Takes a point of the 128 x 128 canvas, y down.
    SpriteCanvas::Distance distance;
    Rgba color;
    bool outline;
};

// The numbers are captured by copy, so the function stays valid after this call; a layer's shape
// is only evaluated later, in Pet or Silhouette.
SpriteCanvas::Distance Circle(float cx, float cy, float r)
{
    return [=](float x, float y) { return CircleDistance(x, y, cx, cy, r); };
}

SpriteCanvas::Distance Ellipse(float cx, float cy, float rx, float ry)
{
    // Scales the point so that the ellipse becomes a unit circle, then returns to pixels with the
    // smaller radius. The zero line is exact, but distances along the longer axis come out short:
    // with radii 14 and 30, a point 45 below the centre gives (45 / 30 - 1) * 14 = 7, not 15. The
    // soft edge is thus wider at the long ends. Neither radius may be 0.
    return [=](float x, float y) { return (std::hypot((x - cx) / rx, (y - cy) / ry) - 1.0f) * std::min(rx, ry); };
}

// The returned function owns the list. The points may run either way round and the shape may be
// concave, since PolygonDistance counts edge crossings.
SpriteCanvas::Distance Polygon(std::vector<std::pair<float, float>> points)
{
    return [points = std::move(points)](float x, float y) { return PolygonDistance(x, y, points); };
}

// A smile: the lower part of a ring.
SpriteCanvas::Distance Smile(float cx, float cy, float r, float width)
{
    // The first term is a band reaching `width` to each side of the circle, so the line is twice
    // that thick. The second is positive above cy + 2, and the maximum keeps what is inside both.
    // For (64, 66, 24, 4) this leaves radii 20 to 28 below y = 68.
    return
        [=](float x, float y) { return std::max(std::fabs(CircleDistance(x, y, cx, cy, r)) - width, cy + 2.0f - y); };
}

// Places the pair symmetrically about x = 64, the middle of the pet canvas.
void Eyes(std::vector<Layer>& layers, float y, float spread, float r, Rgba color)
{
    layers.push_back({Circle(64 - spread, y, r), color, false});
    layers.push_back({Circle(64 + spread, y, r), color, false});
}

// The classic pet is the level's own face (Img/Face under the pet's tint).
std::vector<Layer> Classic()
{
    const Rgba body{0.95f, 0.66f, 0.24f, 1.0f};
    const Rgba ink{0.26f, 0.19f, 0.15f, 1.0f};
    std::vector<Layer> l{{Circle(64, 64, 60), body, true}};
    Eyes(l, 54, 18, 7, ink);
    l.push_back({Smile(64, 66, 24, 4), ink, false});
    return l;
}

std::vector<Layer> Cat()
{
    const Rgba fur{0.66f, 0.68f, 0.76f, 1.0f};
    // The ears and their pink insides come before the head circle, whose fill then hides their
    // lower parts.
    std::vector<Layer> l{{Polygon({{14, 60}, {24, 6}, {60, 30}}), fur, true},
                         {Polygon({{114, 60}, {104, 6}, {68, 30}}), fur, true},
                         {Polygon({{26, 46}, {30, 20}, {48, 34}}), PINK, false},
                         {Polygon({{102, 46}, {98, 20}, {80, 34}}), PINK, false},
                         {Circle(64, 72, 52), fur, true}};
    Eyes(l, 64, 20, 8, {0.36f, 0.62f, 0.40f, 1.0f});
    l.push_back({Polygon({{58, 80}, {70, 80}, {64, 88}}), PINK, false});
    // Whiskers, two a side, fan outwards: for dy = -4 the left one runs from (14, 76) to (44, 82),
    // for dy = 4 from (14, 92) to (44, 90). The right ones mirror them with 128 - x.
    for (float dy : {-4.0f, 4.0f}) {
        // dy must be captured by value, because the loop variable is gone by the time the layer is
        // drawn.
        l.push_back(
            {[dy](float x, float y) { return SegmentDistance(x, y, 14, 84 + dy * 2, 44, 86 + dy, 1.5f); }, INK, false});
        l.push_back({[dy](float x, float y) { return SegmentDistance(x, y, 114, 84 + dy * 2, 84, 86 + dy, 1.5f); }, INK,
                     false});
    }
    return l;
}

std::vector<Layer> Dog()
{
    const Rgba fur{0.78f, 0.56f, 0.36f, 1.0f};
    const Rgba ear{0.52f, 0.34f, 0.22f, 1.0f};
    // The ears reach x = 4, past the head's left edge at 10, so they belong to the outline. The
    // muzzle ends at y = 110, within the head, and can be left out of it.
    std::vector<Layer> l{{Circle(64, 66, 54), fur, true},
                         {Ellipse(18, 62, 14, 30), ear, true},
                         {Ellipse(110, 62, 14, 30), ear, true},
                         {Ellipse(64, 90, 26, 20), {0.97f, 0.90f, 0.80f, 1.0f}, false}};
    Eyes(l, 56, 20, 7, INK);
    l.push_back({Ellipse(64, 80, 9, 7), INK, false});
    l.push_back({Smile(64, 88, 10, 2.5f), INK, false});
    return l;
}

std::vector<Layer> Frog()
{
    const Rgba skin{0.48f, 0.80f, 0.40f, 1.0f};
    std::vector<Layer> l{
        {Circle(38, 34, 22), skin, true}, {Circle(90, 34, 22), skin, true}, {Ellipse(64, 76, 60, 46), skin, true}};
    // Same centres as the two bumps on the head, at x = 38 and 90. The whites must be added before
    // the pupils, which sit 2 lower.
    Eyes(l, 34, 26, 14, WHITE);
    Eyes(l, 36, 26, 7, INK);
    l.push_back({Smile(64, 70, 30, 3.5f), INK, false});
    // Alpha 0.7 lets some of the skin colour through the cheeks.
    l.push_back({Circle(26, 84, 8), {1.0f, 0.62f, 0.60f, 0.7f}, false});
    l.push_back({Circle(102, 84, 8), {1.0f, 0.62f, 0.60f, 0.7f}, false});
    return l;
}

std::vector<Layer> Panda()
{
    const Rgba black{0.22f, 0.21f, 0.26f, 1.0f};
    // The head follows the ears to cover their lower parts, and the eye patches follow the head.
    // The patches are centred 22 from the middle, matching the spread of the white eyes added
    // next.
    std::vector<Layer> l{{Circle(26, 24, 18), black, true},
                         {Circle(102, 24, 18), black, true},
                         {Circle(64, 68, 56), {0.98f, 0.98f, 0.98f, 1.0f}, true},
                         {Ellipse(42, 62, 14, 18), black, false},
                         {Ellipse(86, 62, 14, 18), black, false}};
    Eyes(l, 60, 22, 5, WHITE);
    l.push_back({Ellipse(64, 84, 8, 6), black, false});
    l.push_back({Smile(64, 90, 8, 2.0f), black, false});
    return l;
}

std::vector<Layer> Chick()
{
    const Rgba down{1.0f, 0.84f, 0.26f, 1.0f};
    std::vector<Layer> l{
        {Circle(56, 14, 10), down, true}, {Circle(72, 12, 8), down, true}, {Circle(64, 70, 56), down, true}};
    Eyes(l, 58, 20, 7, INK);
    l.push_back({Polygon({{50, 74}, {78, 74}, {64, 92}}), {0.98f, 0.56f, 0.22f, 1.0f}, false});
    l.push_back({Circle(30, 80, 8), {1.0f, 0.62f, 0.60f, 0.7f}, false});
    l.push_back({Circle(98, 80, 8), {1.0f, 0.62f, 0.60f, 0.7f}, false});
    return l;
}

// Paints the layers in list order, so a feature has to come after the shape it lies on.
SpriteCanvas Pet(const std::vector<Layer>& layers)
{
    SpriteCanvas c(128, 128);
    for (const Layer& layer : layers)
        c.Fill(layer.distance, layer.color);
    return c;
}

// A locked pet: its outline in one flat colour, with a question mark.
SpriteCanvas Silhouette(const std::vector<Layer>& layers)
{
    SpriteCanvas c(128, 128);
    for (const Layer& layer : layers)
        if (layer.outline)
            c.Fill(layer.distance, SILHOUETTE);
    // Hook and stem are joined with a minimum and filled once: at alpha 0.8, two separate fills
    // would look brighter where they overlap. The stem starts at y = 70, on the ring's lowest
    // point (56 + 14).
    c.Fill(
        [](float x, float y) {
            // The ring without its lower left quarter, over a short stem.
            const float hook =
                std::max(std::fabs(CircleDistance(x, y, 64, 56, 14)) - 5.0f, std::min(64.0f - x, y - 56.0f));
            return std::min(hook, SegmentDistance(x, y, 64, 70, 64, 78, 5.0f));
        },
        {1.0f, 1.0f, 1.0f, 0.8f});
    // The dot can be a fill of its own, since its top at 86.5 stays clear of the stem's rounded
    // end at 83.
    c.Fill(Circle(64, 92, 5.5f), {1.0f, 1.0f, 1.0f, 0.8f});
    return c;
}

Rgba Mix(Rgba a, Rgba b, float t)
{
    // Clamped so that a t outside 0 to 1 gives one of the two end colours and does not overshoot.
    t = std::clamp(t, 0.0f, 1.0f);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// Backgrounds are laid out on a 180 x 320 grid and drawn at twice that, so they stay smooth
// scaled up behind the level.
constexpr int BG_W = 180;
constexpr int BG_H = 320;
constexpr float BG_SCALE = 2.0f;

class Backdrop
{
public:
    // The canvas is 360 x 640 pixels.
    Backdrop() : mCanvas(static_cast<int>(BG_W * BG_SCALE), static_cast<int>(BG_H * BG_SCALE)) {}

    void Fill(const SpriteCanvas::Distance& distance, const SpriteCanvas::Paint& paint)
    {
        // The point is divided by the scale to reach grid units, and the distance multiplied by it
        // to get back to pixels. Without the multiplication a soft edge would spread over two
        // pixels instead of one.
        mCanvas.Fill([distance](float x, float y) { return distance(x / BG_SCALE, y / BG_SCALE) * BG_SCALE; },
                     [paint](float x, float y) { return paint(x / BG_SCALE, y / BG_SCALE); });
    }
    void Fill(const SpriteCanvas::Distance& distance, Rgba color)
    {
        Fill(distance, [color](float, float) { return color; });
    }
    const SpriteCanvas& canvas() const { return mCanvas; }

private:
    SpriteCanvas mCanvas;
};

// A shape that contains every point, used to paint the whole canvas.
float Everywhere(float, float)
{
    return -1.0f;
}

Backdrop Gradient(Rgba top, Rgba bottom)
{
    Backdrop c;
    // y arrives in grid units, so y / BG_H runs from near 0 at the top to near 1 at the bottom.
    c.Fill(Everywhere, [=](float, float y) { return Mix(top, bottom, y / BG_H); });
    return c;
}

void Cloud(Backdrop& c, float x, float y, float size)
{
    // The three puffs are one shape, the minimum of their distances, because separate fills at
    // alpha 0.75 would show their overlaps.
    c.Fill(
        [=](float px, float py) {
            return std::min({CircleDistance(px, py, x, y, size),
                             CircleDistance(px, py, x + size, y + size * 0.3f, size * 0.8f),
                             CircleDistance(px, py, x - size, y + size * 0.35f, size * 0.7f)});
        },
        {1.0f, 1.0f, 1.0f, 0.75f});
}

Backdrop Sky()
{
    Backdrop c = Gradient({0.80f, 0.91f, 0.97f, 1.0f}, {0.91f, 0.96f, 0.98f, 1.0f});
    Cloud(c, 40, 70, 14);
    Cloud(c, 136, 120, 11);
    Cloud(c, 70, 190, 9);
    return c;
}

Backdrop Meadow()
{
    Backdrop c = Gradient({0.78f, 0.90f, 0.98f, 1.0f}, {0.95f, 0.98f, 0.90f, 1.0f});
    Cloud(c, 130, 60, 12);
    // The hills are circles centred below the bottom edge at 320, so only their caps show: this
    // one peaks at 330 - 120 = 210, the next at 220 and in front of it.
    c.Fill([](float x, float y) { return CircleDistance(x, y, 20, 330, 120); }, {0.74f, 0.88f, 0.66f, 1.0f});
    c.Fill([](float x, float y) { return CircleDistance(x, y, 170, 350, 130); }, {0.66f, 0.84f, 0.58f, 1.0f});
    return c;
}

Backdrop Sunset()
{
    Backdrop c = Gradient({1.0f, 0.80f, 0.66f, 1.0f}, {1.0f, 0.93f, 0.84f, 1.0f});
    c.Fill(Circle(120, 150, 34), {1.0f, 0.93f, 0.62f, 0.9f});
    Cloud(c, 50, 90, 10);
    // This cap peaks at y = 250, and its alpha of 0.6 lets the gradient show through.
    c.Fill([](float x, float y) { return CircleDistance(x, y, 90, 420, 170); }, {0.98f, 0.72f, 0.62f, 0.6f});
    return c;
}

// Soft honeycomb: a grid of hexagon outlines over warm cream.
Backdrop Honey()
{
    Backdrop c = Gradient({1.0f, 0.95f, 0.80f, 1.0f}, {1.0f, 0.90f, 0.70f, 1.0f});
    const float size = 22.0f;
    // Width of a hexagon with a corner at the top, size * sqrt(3), about 38.1. Rows lie 1.5 * size
    // = 33 apart and odd rows shift by half a width, which makes the cells interlock.
    const float w = size * 1.7320508f;
    // Rows run from -1 to 10 and columns from -1 to 5, past the grid's edges, so the pattern is
    // cut off by the canvas and does not stop short of it.
    for (int row = -1; row < BG_H / (size * 1.5f) + 1; ++row)
        for (int col = -1; col < BG_W / w + 1; ++col) {
            // In C++ -1 % 2 is -1, so testing against 0 also treats row -1 as odd.
            const float cx = static_cast<float>(col) * w + (row % 2 == 0 ? 0.0f : w / 2.0f);
            const float cy = static_cast<float>(row) * size * 1.5f;
            std::vector<std::pair<float, float>> hex;
            for (int k = 0; k < 6; ++k) {
                // Corners at 30 degrees plus steps of 60. They lie 2 closer to the centre than
                // `size`, which keeps neighbouring outlines apart so that their translucent lines
                // never overlap.
                const float a = 0.5235988f + 1.0471976f * static_cast<float>(k);
                hex.emplace_back(cx + std::cos(a) * (size - 2.0f), cy + std::sin(a) * (size - 2.0f));
            }
            c.Fill([hex](float x, float y) { return std::fabs(PolygonDistance(x, y, hex)) - 1.2f; },
                   {0.96f, 0.78f, 0.44f, 0.45f});
        }
    return c;
}

// A shop frame: a white rounded tile with a border; `inside` false leaves the middle clear (it
// lies over a background's picture).
SpriteCanvas Frame(Rgba border, float width, Rgba fill, bool inside, int w, int h)
{
    SpriteCanvas c(w, h);
    const float hw = static_cast<float>(w) / 2.0f, hh = static_cast<float>(h) / 2.0f;
    auto box = [=](float x, float y) { return RoundedBoxDistance(x, y, hw, hh, hw - 2, hh - 2, 22); };
    if (inside)
        c.Fill(box, fill);
    // Covers box distances from -width to 0, so the border grows inwards and the tile keeps its
    // size. For width 6 the band is centred on -3 and reaches 3 to each side.
    c.Fill([=](float x, float y) { return std::fabs(box(x, y) + width / 2.0f) - width / 2.0f; }, border);
    return c;
}

SpriteCanvas Lock()
{
    SpriteCanvas c(128, 128);
    // The ring is cut at y = 60, and the body, whose top is at 52, hides the cut.
    c.Fill([](float x, float y) { return std::max(std::fabs(CircleDistance(x, y, 64, 54, 24)) - 7.0f, y - 60.0f); },
           INK);
    c.Fill([](float x, float y) { return RoundedBoxDistance(x, y, 64, 82, 38, 30, 10); }, INK);
    c.Fill(Circle(64, 78, 8), BUTTER);
    c.Fill([](float x, float y) { return SegmentDistance(x, y, 64, 80, 64, 96, 4); }, BUTTER);
    return c;
}

SpriteCanvas Switch(bool on)
{
    SpriteCanvas c(128, 64);
    c.Fill([](float x, float y) { return RoundedBoxDistance(x, y, 64, 34, 60, 28, 28); }, SHADOW);
    c.Fill([](float x, float y) { return RoundedBoxDistance(x, y, 64, 30, 60, 28, 28); },
           on ? MINT : Rgba{0.82f, 0.81f, 0.86f, 1.0f});
    // The knob sits 30 to either side of the middle, on the track's centre line at y = 30.
    c.Fill(Circle(on ? 94.0f : 34.0f, 30, 22), WHITE);
    return c;
}

SpriteCanvas Music()
{
    SpriteCanvas c(128, 128);
    c.Fill(Ellipse(40, 96, 16, 12), INK);
    c.Fill(Ellipse(92, 84, 16, 12), INK);
    c.Fill([](float x, float y) { return SegmentDistance(x, y, 54, 96, 54, 28, 5); }, INK);
    c.Fill([](float x, float y) { return SegmentDistance(x, y, 106, 84, 106, 16, 5); }, INK);
    c.Fill(Polygon({{50, 24}, {110, 10}, {110, 30}, {50, 44}}), INK);
    return c;
}

SpriteCanvas Sound()
{
    SpriteCanvas c(128, 128);
    c.Fill(Polygon({{16, 48}, {38, 48}, {66, 22}, {66, 106}, {38, 80}, {16, 80}}), INK);
    for (float r : {22.0f, 40.0f})
        c.Fill(
            [r](float x, float y) {
                // The second term is a wedge opening to the right from (66, 64), about 48 degrees
                // up and down. It trims each ring to the arc in front of the speaker.
                return std::max(std::fabs(CircleDistance(x, y, 66, 64, r)) - 5.0f, std::fabs(y - 64) - (x - 66) * 1.1f);
            },
            INK);
    return c;
}

SpriteCanvas Vibrate()
{
    SpriteCanvas c(128, 128);
    c.Fill([](float x, float y) { return std::fabs(RoundedBoxDistance(x, y, 64, 64, 26, 46, 10)) - 5.0f; }, INK);
    c.Fill(Circle(64, 96, 5), INK);
    for (float side : {-1.0f, 1.0f})
        for (float dy : {-24.0f, 0.0f, 24.0f}) {
            // Gives 22 and 106. The strokes on both sides slant the same way and are not mirrored.
            const float x = 64 + side * 42;
            c.Fill([=](float px, float py) { return SegmentDistance(px, py, x - 6, 52 + dy, x + 6, 64 + dy, 3.5f); },
                   INK);
        }
    return c;
}

SpriteCanvas Gear()
{
    SpriteCanvas c(128, 128);
    c.Fill(
        [](float x, float y) {
            // Subtracting 3 grows the star and rounds its tips. The second term cuts the hole of
            // radius 22, which has to be part of the shape because a fill can only add paint, not
            // erase it.
            return std::max(StarDistance(x, y, 64, 64, 58, 44, 8) - 3.0f, 22.0f - std::hypot(x - 64, y - 64));
        },
        INK);
    return c;
}

// The advertisement button's sign: a play triangle in a circle.
SpriteCanvas Video()
{
    SpriteCanvas c(128, 128);
    c.Fill(Circle(64, 64, 58), CORAL);
    // The corners' mean x is (50 + 92 + 50) / 3 = 64, so the triangle looks centred in the circle.
    c.Fill(Polygon({{50, 38}, {92, 64}, {50, 90}}), WHITE);
    return c;
}

} // namespace

bool DrawHivoraPictures(const std::filesystem::path& folder)
{
    // This overload throws std::filesystem::filesystem_error on failure, so that case does not
    // come back as false.
    std::filesystem::create_directories(folder);
    bool ok = true;
    // The position here becomes the number in the file name, so reordering the pets changes which
    // picture each number means. The loop's 6 must match the list.
    const std::vector<Layer> pets[] = {Classic(), Cat(), Dog(), Frog(), Panda(), Chick()};
    for (int i = 0; i < 6; ++i) {
        // `&=` does not short-circuit, so the remaining pictures are still written after one has
        // failed.
        ok &= SavePicture(Pet(pets[i]), folder, "Pet" + std::to_string(i));
        ok &= SavePicture(Silhouette(pets[i]), folder, "PetLocked" + std::to_string(i));
    }
    ok &= SavePicture(Sky().canvas(), folder, "Bg0");
    ok &= SavePicture(Meadow().canvas(), folder, "Bg1");
    ok &= SavePicture(Sunset().canvas(), folder, "Bg2");
    ok &= SavePicture(Honey().canvas(), folder, "Bg3");
    ok &= SavePicture(Frame(GREY_LINE, 6, WHITE, true, 128, 128), folder, "Frame");
    ok &= SavePicture(Frame(MINT, 10, WHITE, true, 128, 128), folder, "FrameSelected");
    ok &= SavePicture(Frame(AMBER, 10, BUTTER, true, 128, 128), folder, "FrameHighlight");
    ok &= SavePicture(Frame(GREY_LINE, 6, WHITE, false, 128, 200), folder, "BgFrame");
    ok &= SavePicture(Frame(MINT, 12, WHITE, false, 128, 200), folder, "BgFrameSelected");
    ok &= SavePicture(Lock(), folder, "Lock");
    ok &= SavePicture(Switch(true), folder, "SwitchOn");
    ok &= SavePicture(Switch(false), folder, "SwitchOff");
    ok &= SavePicture(Music(), folder, "IconMusic");
    ok &= SavePicture(Sound(), folder, "IconSound");
    ok &= SavePicture(Vibrate(), folder, "IconVibrate");
    ok &= SavePicture(Video(), folder, "IconVideo");
    ok &= SavePicture(Gear(), folder, "IconSetting");
    return ok;
}

} // namespace spritegen
