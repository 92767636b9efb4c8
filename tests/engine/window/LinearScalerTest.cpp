#include "engine/window/LinearScaler.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

using namespace engine;

namespace {

// A 32-bit picture with a row gap (the pitch is wider than the pixels), as window surfaces have.
struct Image
{
    int width, height, pitch;
    std::vector<uint8_t> bytes;

    Image(int w, int h) : width(w), height(h), pitch(w * 4 + 12), bytes(static_cast<size_t>(pitch) * h, 0xab) {}
    uint32_t& at(int x, int y) { return reinterpret_cast<uint32_t*>(bytes.data() + static_cast<size_t>(y) * pitch)[x]; }
    LinearScaler::Picture picture() { return {bytes.data(), width, height, pitch}; }
};

// Gradients, hard edges and noise, different in every channel.
Image Varied(int w, int h)
{
    Image image(w, h);
    std::mt19937 random(7);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const uint32_t r = static_cast<uint32_t>(x * 255 / std::max(1, w - 1));
            const uint32_t g = ((x / 9 + y / 7) % 2) * 255;
            const uint32_t b = random() & 0xff;
            image.at(x, y) = 0xff000000u | (r << 16) | (g << 8) | b;
        }
    return image;
}

int ChannelDifference(uint32_t a, uint32_t b)
{
    int most = 0;
    for (int shift = 0; shift < 32; shift += 8)
        most = std::max(most, std::abs(static_cast<int>((a >> shift) & 0xff) - static_cast<int>((b >> shift) & 0xff)));
    return most;
}

// The exact linear interpolation at output pixel (x, y), in doubles, rounded.
uint32_t Exact(Image& from, int toWidth, int toHeight, int x, int y)
{
    auto source = [](int i, int fromSize, int toSize) {
        const double at = (i + 0.5) * fromSize / toSize - 0.5;
        return std::clamp(at, 0.0, fromSize - 1.0);
    };
    const double sx = source(x, from.width, toWidth), sy = source(y, from.height, toHeight);
    const int x0 = static_cast<int>(sx), y0 = static_cast<int>(sy);
    const int x1 = std::min(x0 + 1, from.width - 1), y1 = std::min(y0 + 1, from.height - 1);
    const double fx = sx - x0, fy = sy - y0;
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        auto c = [&](int px, int py) { return static_cast<double>((from.at(px, py) >> shift) & 0xff); };
        const double v =
            (c(x0, y0) * (1 - fx) + c(x1, y0) * fx) * (1 - fy) + (c(x0, y1) * (1 - fx) + c(x1, y1) * fx) * fy;
        out |= static_cast<uint32_t>(std::lround(v)) << shift;
    }
    return out;
}

TEST(LinearScaler, LooksAsSdlsLinearStretchDoesOrCloser)
{
    // Both against the exact interpolation: ours within two levels of it everywhere (SDL weighs
    // in 128ths and truncates, so it strays further), and the two pictures alike on average.
    const struct
    {
        int fromWidth, fromHeight, toWidth, toHeight;
    } cases[] = {
        {720, 1280, 450, 800},   // the picture in the default window
        {720, 1280, 1080, 1920}, // a full-HD screen
        {333, 517, 201, 289},    // odd sizes, unequal ratios
        {50, 40, 123, 97},       // enlarged
        {64, 64, 63, 65},        // nearly 1:1
    };
    for (const auto& c : cases) {
        Image from = Varied(c.fromWidth, c.fromHeight);
        Image ours(c.toWidth, c.toHeight), sdls(c.toWidth, c.toHeight);
        LinearScaler().Scale(from.picture(), ours.picture());
        SDL_Surface* source = SDL_CreateRGBSurfaceWithFormatFrom(from.bytes.data(), from.width, from.height, 32,
                                                                 from.pitch, SDL_PIXELFORMAT_ARGB8888);
        SDL_Surface* target = SDL_CreateRGBSurfaceWithFormatFrom(sdls.bytes.data(), sdls.width, sdls.height, 32,
                                                                 sdls.pitch, SDL_PIXELFORMAT_ARGB8888);
        ASSERT_NE(source, nullptr);
        ASSERT_NE(target, nullptr);
        ASSERT_EQ(SDL_SoftStretchLinear(source, nullptr, target, nullptr), 0) << SDL_GetError();
        SDL_FreeSurface(source);
        SDL_FreeSurface(target);
        int oursMost = 0, sdlsMost = 0;
        double apart = 0.0;
        for (int y = 0; y < c.toHeight; ++y)
            for (int x = 0; x < c.toWidth; ++x) {
                const uint32_t exact = Exact(from, c.toWidth, c.toHeight, x, y);
                oursMost = std::max(oursMost, ChannelDifference(ours.at(x, y), exact));
                sdlsMost = std::max(sdlsMost, ChannelDifference(sdls.at(x, y), exact));
                apart += ChannelDifference(ours.at(x, y), sdls.at(x, y));
            }
        const std::string size = std::to_string(c.fromWidth) + "x" + std::to_string(c.fromHeight) + " to " +
                                 std::to_string(c.toWidth) + "x" + std::to_string(c.toHeight);
        EXPECT_LE(oursMost, 2) << size;
        EXPECT_LE(oursMost, sdlsMost) << size;
        EXPECT_LT(apart / (c.toWidth * c.toHeight), 2.0) << size;
    }
}

TEST(LinearScaler, CopiesAtOneToOneAndKeepsToItsRows)
{
    // Same size: every pixel copied exactly; one-pixel pictures either way: nothing read or
    // written outside the rows (the pitch's gap keeps its bytes).
    const struct
    {
        int fromWidth, fromHeight, toWidth, toHeight;
    } cases[] = {{37, 21, 37, 21}, {1, 1, 9, 5}, {1, 30, 7, 3}, {30, 1, 5, 4}, {9, 9, 1, 1}, {720, 1280, 1, 800}};
    for (const auto& c : cases) {
        Image from = Varied(c.fromWidth, c.fromHeight);
        Image to(c.toWidth, c.toHeight);
        LinearScaler().Scale(from.picture(), to.picture());
        for (int y = 0; y < c.toHeight; ++y) {
            for (int x = 0; x < c.toWidth; ++x) {
                if (c.fromWidth == c.toWidth && c.fromHeight == c.toHeight) {
                    ASSERT_EQ(to.at(x, y), from.at(x, y)) << x << "," << y;
                } else if (c.fromWidth == 1 && c.fromHeight == 1) {
                    ASSERT_EQ(to.at(x, y), from.at(0, 0));
                }
            }
            for (int gap = c.toWidth * 4; gap < to.pitch; ++gap)
                ASSERT_EQ(to.bytes[static_cast<size_t>(y) * to.pitch + gap], 0xab) << c.toWidth << "x" << c.toHeight;
        }
    }
}

TEST(LinearScaler, ScalesAgainAfterTheSizesChange)
{
    // One scaler for every frame of a window that is resized between them.
    LinearScaler scaler;
    Image from = Varied(80, 60);
    for (const int width : {40, 120, 40}) {
        Image reused(width, 30), fresh(width, 30);
        scaler.Scale(from.picture(), reused.picture());
        LinearScaler().Scale(from.picture(), fresh.picture());
        EXPECT_EQ(reused.bytes, fresh.bytes) << width;
    }
}

} // namespace

TEST(LinearScaler, ScalingChangesWritesAndReportsOnlyTheRowsThatDiffer)
{
    // A picture shown, then one with two patches changed: the rows that come out different
    // are rewritten and reported as bands, the others left alone, and the result is the new
    // picture's scaling.
    Image first = Varied(120, 200), second = Varied(120, 200);
    for (int y = 40; y < 50; ++y)
        second.at(7, y) ^= 0x00ffffffu;
    second.at(100, 150) ^= 0x00ff0000u;
    LinearScaler scaler;
    Image shown(75, 125), expected(75, 125);
    scaler.Scale(first.picture(), shown.picture());
    LinearScaler().Scale(second.picture(), expected.picture());
    const auto& bands = scaler.ScaleChanges(second.picture(), shown.picture());
    EXPECT_EQ(shown.bytes, expected.bytes);
    ASSERT_EQ(bands.size(), 2u);
    for (const auto& band : bands)
        EXPECT_LT(band.begin, band.end);
    EXPECT_LE(bands[0].begin, 25); // source rows 40..49 land near output rows 25..30
    EXPECT_GE(bands[0].end, 31);
    EXPECT_LT(bands[0].end, bands[1].begin);
    EXPECT_LE(bands[1].end, 96);
    EXPECT_TRUE(scaler.ScaleChanges(second.picture(), shown.picture()).empty()); // nothing new
}
