// Draws the game's flat pictures into content/Img/: round, friendly shapes in soft colours.
// Run once after changing a picture here; the PNGs are committed as content.
#include "HivoraPictures.h"
#include "Palette.h"
#include "ScreenIcons.h"
#include "SpriteCanvas.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>

using namespace spritegen;

namespace {

// White shapes: tinted by renderers and images.
SpriteCanvas Circle()
{
    SpriteCanvas c(128, 128);
    // A radius of 62 about the centre of 128 pixels leaves 2 pixels free on each side, so the
    // fading edge is not cut off by the picture's border.
    c.Fill([](float x, float y) { return CircleDistance(x, y, 64, 64, 62); }, WHITE);
    return c;
}

SpriteCanvas RoundedSquare()
{
    SpriteCanvas c(128, 128);
    c.Fill([](float x, float y) { return RoundedBoxDistance(x, y, 64, 64, 62, 62, 24); }, WHITE);
    return c;
}

SpriteCanvas Ring()
{
    SpriteCanvas c(128, 128);
    // Taking the absolute distance turns the disc's outline into a band, here 10 pixels to either
    // side of radius 52, so the ring covers radii 42 to 62.
    c.Fill([](float x, float y) { return std::fabs(CircleDistance(x, y, 64, 64, 52)) - 10.0f; }, WHITE);
    return c;
}

SpriteCanvas Button()
{
    SpriteCanvas c(256, 112);
    // The shadow is the same box 8 pixels lower. It must be filled first, so the white face covers
    // all but a strip along the bottom.
    c.Fill([](float x, float y) { return RoundedBoxDistance(x, y, 128, 60, 124, 50, 40); }, SHADOW);
    c.Fill([](float x, float y) { return RoundedBoxDistance(x, y, 128, 52, 124, 50, 40); }, WHITE);
    return c;
}

SpriteCanvas Star()
{
    SpriteCanvas c(128, 128);
    // Subtracting from a signed distance grows the shape outwards, here by 4 pixels, and rounds
    // its points. The amber star is larger and 2 pixels lower than the butter one filled after it,
    // which leaves an amber rim.
    c.Fill([](float x, float y) { return StarDistance(x, y, 64, 70, 60, 28, 5) - 4.0f; }, AMBER);
    c.Fill([](float x, float y) { return StarDistance(x, y, 64, 68, 52, 24, 5) - 3.0f; }, BUTTER);
    return c;
}

SpriteCanvas Heart()
{
    SpriteCanvas c(128, 128);
    auto heart = [](float x, float y) {
        // The smaller of two distances is the union of the shapes, the larger is their overlap;
        // the heart is put together from these two operations.
        const float lobes = std::min(CircleDistance(x, y, 44, 48, 28), CircleDistance(x, y, 84, 48, 28));
        // The point: a wedge under the lobes, its sides at about 52 degrees.
        const float tip = std::max((std::fabs(x - 64.0f) - (112.0f - y) * 0.85f) * 0.76f, 58.0f - y);
        return std::min(lobes, std::max(tip, y - 112.0f));
    };
    // The wedge narrows from a half width of about 46 at y = 58 to nothing at y = 112. At y = 58
    // its left side is at x = 18, where the left lobe's edge also lies, so the outline runs on
    // without a step. The factor 0.76 is about 1 / sqrt(1 + 0.85 * 0.85) and brings the slanted
    // sides back to distances in pixels, which the edge fade relies on.
    c.Fill(heart, CORAL);
    c.Fill([](float x, float y) { return CircleDistance(x, y, 42, 42, 8); }, {1.0f, 1.0f, 1.0f, 0.55f});
    return c;
}

SpriteCanvas Check()
{
    SpriteCanvas c(128, 128);
    c.Fill([](float x, float y) { return CircleDistance(x, y, 64, 64, 60); }, MINT);
    c.Fill(
        [](float x, float y) {
            // The two strokes share the point (56, 86), so their union is one tick with a joined
            // corner, 16 pixels thick.
            return std::min(SegmentDistance(x, y, 36, 66, 56, 86, 8), SegmentDistance(x, y, 56, 86, 94, 44, 8));
        },
        WHITE);
    return c;
}

SpriteCanvas Coin()
{
    SpriteCanvas c(128, 128);
    // Both discs have their top at y = 6, but amber reaches down to 126 and butter to 118, so the
    // rim shows as a crescent that is thickest at the bottom.
    c.Fill([](float x, float y) { return CircleDistance(x, y, 64, 66, 60); }, AMBER);
    c.Fill([](float x, float y) { return CircleDistance(x, y, 64, 62, 56); }, BUTTER);
    // An engraved ring from radius 34 to 42.
    c.Fill([](float x, float y) { return std::fabs(CircleDistance(x, y, 64, 62, 38)) - 4.0f; }, AMBER);
    return c;
}

SpriteCanvas Bubble()
{
    SpriteCanvas c(128, 128);
    c.Fill([](float x, float y) { return CircleDistance(x, y, 64, 64, 60); }, SKY);
    c.Fill([](float x, float y) { return CircleDistance(x, y, 46, 44, 14); }, {1.0f, 1.0f, 1.0f, 0.6f});
    return c;
}

SpriteCanvas Face()
{
    SpriteCanvas c(128, 128);
    c.Fill([](float x, float y) { return CircleDistance(x, y, 64, 64, 60); }, BUTTER);
    c.Fill([](float x, float y) { return CircleDistance(x, y, 46, 54, 7); }, INK);
    c.Fill([](float x, float y) { return CircleDistance(x, y, 82, 54, 7); }, INK);
    c.Fill(
        [](float x, float y) {
            // A ring from radius 20 to 28, of which the next line keeps a part.
            const float arc = std::fabs(CircleDistance(x, y, 64, 66, 24)) - 4.0f;
            // y grows downwards, so 78 - y is negative below y = 78. Taking the maximum keeps only
            // that lower part of the ring, which makes the smile.
            return std::max(arc, 78.0f - y);
        },
        INK);
    return c;
}
// Machinery pictures, white so their sprite renderers tint them.

// Four fan blades about a hub.
SpriteCanvas Fan()
{
    SpriteCanvas c(128, 128);
    c.Fill(
        [](float x, float y) {
            float d = CircleDistance(x, y, 64, 64, 12);
            for (int i = 0; i < 4; ++i) {
                // Blades are a quarter turn apart; the extra 0.4 radians tilts them off the axes.
                const float a = static_cast<float>(i) * 1.5707964f + 0.4f;
                // A blade covers 10 to 50 pixels from the centre, so it overlaps the hub of radius
                // 12 and the fan stays in one piece.
                d = std::min(d, CircleDistance(x, y, 64 + 30 * std::cos(a), 64 + 30 * std::sin(a), 20));
            }
            return d;
        },
        WHITE);
    return c;
}

// A portal: three rings, the inner ones fainter.
SpriteCanvas Portal()
{
    SpriteCanvas c(128, 128);
    // The bands cover radii 46 to 62 and 28 to 40, and the innermost shape is a filled disc of
    // radius 14. The gaps between them stay transparent.
    c.Fill([](float x, float y) { return std::fabs(CircleDistance(x, y, 64, 64, 54)) - 8.0f; }, WHITE);
    c.Fill([](float x, float y) { return std::fabs(CircleDistance(x, y, 64, 64, 34)) - 6.0f; },
           {1.0f, 1.0f, 1.0f, 0.7f});
    c.Fill([](float x, float y) { return CircleDistance(x, y, 64, 64, 14); }, {1.0f, 1.0f, 1.0f, 0.45f});
    return c;
}

// A blast: a spiky star with a bright core.
SpriteCanvas Burst()
{
    SpriteCanvas c(128, 128);
    c.Fill([](float x, float y) { return StarDistance(x, y, 64, 64, 62, 34, 10); }, WHITE);
    // The core's radius of 24 is below the star's inner radius of 34, so it stays within the
    // white.
    c.Fill([](float x, float y) { return CircleDistance(x, y, 64, 64, 24); }, {1.0f, 1.0f, 0.85f, 1.0f});
    return c;
}

// The loading bar and its track: a white capsule, tinted by the images.
SpriteCanvas LoadingBar()
{
    SpriteCanvas c(512, 48);
    // The corner radius equals the half height, which makes the ends half circles.
    c.Fill([](float x, float y) { return RoundedBoxDistance(x, y, 256, 24, 254, 22, 22); }, WHITE);
    return c;
}

// The no-internet dialog's sign: three arcs over a dot, struck through.
SpriteCanvas NoWifi()
{
    SpriteCanvas c(128, 128);
    for (float radius : {20.0f, 40.0f, 60.0f})
        c.Fill(
            [radius](float x, float y) {
                const float arc = std::fabs(CircleDistance(x, y, 64, 104, radius)) - 5.0f;
                // Negative inside a cone that opens upwards from the dot, about 42 degrees to
                // either side of vertical. It cuts the full rings down to arcs.
                const float cone = std::fabs(x - 64.0f) - (104.0f - y) * 0.9f;
                return std::max(arc, cone);
            },
            INK);
    c.Fill([](float x, float y) { return CircleDistance(x, y, 64, 104, 8); }, INK);
    // Filled last so that the stroke crosses over the arcs and the dot.
    c.Fill([](float x, float y) { return SegmentDistance(x, y, 22, 22, 106, 106, 6); }, CORAL);
    return c;
}
} // namespace

// The dot of each skin, in the colour of its material (content/Config/GameConfig.json), saved
// under the skin's id: the shop and the reward screen show "Img/" + id.
SpriteCanvas SkinDot(Rgba colour)
{
    SpriteCanvas c(128, 128);
    // The shadow has the dot's radius but sits 6 pixels lower, so only a crescent of it shows
    // below.
    c.Fill([](float x, float y) { return CircleDistance(x, y, 64, 68, 58); }, SHADOW);
    c.Fill([](float x, float y) { return CircleDistance(x, y, 64, 62, 58); }, colour);
    c.Fill([](float x, float y) { return CircleDistance(x, y, 44, 40, 14); }, {1.0f, 1.0f, 1.0f, 0.55f});
    return c;
}

int main(int argc, char** argv)
{
    // The default is relative, so without an argument the program must be started from the folder
    // that holds content.
    const std::filesystem::path folder = argc > 1 ? argv[1] : "content/Img";
    // Makes missing parent folders too, accepts a folder that exists, and throws if it cannot
    // create one.
    std::filesystem::create_directories(folder);
    bool ok = true;
    // &= does not short-circuit: after a failed picture the rest are still written, and the exit
    // code is 1 at the end.
    ok &= SavePicture(Circle(), folder, "Circle");
    ok &= SavePicture(RoundedSquare(), folder, "RoundedSquare");
    ok &= SavePicture(Ring(), folder, "Ring");
    ok &= SavePicture(Button(), folder, "Button");
    ok &= SavePicture(Star(), folder, "Star");
    ok &= SavePicture(Heart(), folder, "Heart");
    ok &= SavePicture(Check(), folder, "Check");
    ok &= SavePicture(Coin(), folder, "Coin");
    ok &= SavePicture(Bubble(), folder, "Bubble");
    ok &= SavePicture(Face(), folder, "Face");
    ok &= SavePicture(Fan(), folder, "Fan");
    ok &= SavePicture(Portal(), folder, "Portal");
    ok &= SavePicture(Burst(), folder, "Burst");
    const Rgba skins[] = {{0.23f, 0.48f, 1.0f, 1.0f}, {0.91f, 0.22f, 0.29f, 1.0f}, {0.42f, 0.83f, 0.23f, 1.0f},
                          {1.0f, 0.76f, 0.10f, 1.0f}, {0.56f, 0.31f, 0.85f, 1.0f}, {0.14f, 0.15f, 0.23f, 1.0f}};
    // The position in skins decides the file name: the first colour becomes 1.png. Reordering the
    // list gives skins other colours, and the bound 6 must match its length.
    for (int id = 1; id <= 6; ++id)
        ok &= SavePicture(SkinDot(skins[id - 1]), folder, std::to_string(id));
    ok &= SavePicture(LoadingBar(), folder, "LoadingBar");
    ok &= SavePicture(NoWifi(), folder, "NoWifi");
    for (const auto& [name, canvas] : ScreenIcons())
        ok &= SavePicture(canvas, folder, name);
    ok &= DrawHivoraPictures(folder / "Hivora");
    return ok ? 0 : 1;
}
