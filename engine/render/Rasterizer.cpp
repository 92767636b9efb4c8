#include "engine/render/Rasterizer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#include <immintrin.h>
#endif

namespace engine {

namespace {
enum Attribute { R, G, B, A, U, V, ATTRIBUTES };

// The first pixel index whose centre (index + 0.5) is at or past `v`, kept within [lo, hi]:
// ceil(v - 0.5) clamped. Three times a row: the ceiling is taken by truncating once the value
// is known to lie in range (without SSE4.1 std::ceil is a longer sequence): ceil(t) > lo
// exactly when t > lo, and ceil(t) >= hi exactly when t > hi - 1.
int FirstCentreAtOrAfter(float v, int lo, int hi)
{
    const float t = v - 0.5f;
    if (!(t > static_cast<float>(lo)))
        return lo;
    if (t > static_cast<float>(hi - 1))
        return hi;
    const int truncated = static_cast<int>(t);
    return static_cast<float>(truncated) < t ? truncated + 1 : truncated;
}

// Where a non-horizontal edge crosses a row. Both triangles sharing an edge build it from the
// same two corners in the same order, so they compute bit-identical crossings and meet without
// a gap or an overlap.
struct Edge
{
    float x = 0.0f;
    float y = 0.0f;
    float slope = 0.0f;

    Edge(const RasterVertex& top, const RasterVertex& bottom) : x(top.x), y(top.y)
    {
        if (bottom.y > top.y)
            slope = (bottom.x - top.x) / (bottom.y - top.y);
    }
    float At(float row) const { return x + (row - y) * slope; }
};

// A span's texel coordinate starts at `first` and moves `step` per pixel for `steps` more
// pixels. True when both ends lie far enough inside [0, max + 1) that the truncation error of
// 16.16 fixed-point steps (under one 65536th of a texel each) cannot carry a sample out of the
// picture, and every value fits the fixed-point range.
bool FitsInside(float first, float step, float max, int steps)
{
    if (max >= 32767.0f || std::fabs(step) >= 32767.0f)
        return false;
    const float last = first + step * static_cast<float>(steps);
    const float margin = static_cast<float>(steps + 2) / 65536.0f + 1.0f / 1024.0f;
    return std::min(first, last) >= margin && std::max(first, last) <= max + 1.0f - margin;
}

// Rounded x / 255 for x in 0..65025.
uint32_t Div255(uint32_t x)
{
    return (x + 128 + ((x + 128) >> 8)) >> 8;
}

uint32_t ToChannel(float v)
{
    return static_cast<uint32_t>(std::clamp(v, 0.0f, 255.0f) + 0.5f);
}

// `count` copies of `value` from `out` on, sixteen bytes a store where the processor has them.
void FillPixels(uint32_t* out, size_t count, uint32_t value)
{
#if defined(__SSE2__)
    size_t i = 0;
    for (; i < count && (reinterpret_cast<uintptr_t>(out + i) & 15) != 0; ++i)
        out[i] = value;
    const __m128i four = _mm_set1_epi32(static_cast<int>(value));
    for (; i + 16 <= count; i += 16) {
        _mm_store_si128(reinterpret_cast<__m128i*>(out + i), four);
        _mm_store_si128(reinterpret_cast<__m128i*>(out + i + 4), four);
        _mm_store_si128(reinterpret_cast<__m128i*>(out + i + 8), four);
        _mm_store_si128(reinterpret_cast<__m128i*>(out + i + 12), four);
    }
    for (; i + 4 <= count; i += 4)
        _mm_store_si128(reinterpret_cast<__m128i*>(out + i), four);
    for (; i < count; ++i)
        out[i] = value;
#else
    std::fill_n(out, count, value);
#endif
}

// A shaded span in 16.16 fixed point: one add per channel and pixel in place of four float
// conversions. False when a channel leaves 0..255 along the span (it then needs the clamping
// float path). Rounds as the float path does, to within the stepping error (under 1/100 of a
// level over a whole row).
bool ShadeSpanFixed(uint32_t* out, int begin, int end, const float* at, const float* dx)
{
    const float steps = static_cast<float>(end - 1 - begin);
    int32_t v[4], d[4];
    for (int i = 0; i < 4; ++i) {
        const float first = at[i], last = at[i] + dx[i] * steps;
        if (!(std::min(first, last) >= 0.0f && std::max(first, last) <= 255.0f))
            return false;
        v[i] = static_cast<int32_t>(first * 65536.0f) + 0x8000;
        d[i] = static_cast<int32_t>(dx[i] * 65536.0f);
    }
    const bool opaque = std::min(at[3], at[3] + dx[3] * steps) >= 254.75f;
    int32_t r = v[0], g = v[1], b = v[2], a = v[3];
    if (opaque) {
        int x = begin;
#if defined(__SSE2__)
        // Four pixels a step: lane k holds the channel at x + k.
        int32_t lr[4], lg[4], lb[4];
        for (int k = 0; k < 4; ++k) {
            lr[k] = r + k * d[0];
            lg[k] = g + k * d[1];
            lb[k] = b + k * d[2];
        }
        __m128i vr = _mm_loadu_si128(reinterpret_cast<const __m128i*>(lr));
        __m128i vg = _mm_loadu_si128(reinterpret_cast<const __m128i*>(lg));
        __m128i vb = _mm_loadu_si128(reinterpret_cast<const __m128i*>(lb));
        const __m128i dr = _mm_set1_epi32(4 * d[0]), dg = _mm_set1_epi32(4 * d[1]), db = _mm_set1_epi32(4 * d[2]);
        const __m128i alpha = _mm_set1_epi32(static_cast<int>(0xff000000u));
        const __m128i redMask = _mm_set1_epi32(0x00ff0000), greenMask = _mm_set1_epi32(0x0000ff00);
        for (; x + 4 <= end; x += 4) {
            const __m128i red = _mm_and_si128(vr, redMask);
            const __m128i green = _mm_and_si128(_mm_srli_epi32(vg, 8), greenMask);
            const __m128i blue = _mm_srli_epi32(vb, 16);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x),
                             _mm_or_si128(_mm_or_si128(alpha, red), _mm_or_si128(green, blue)));
            vr = _mm_add_epi32(vr, dr);
            vg = _mm_add_epi32(vg, dg);
            vb = _mm_add_epi32(vb, db);
        }
        const int done = x - begin;
        r += done * d[0];
        g += done * d[1];
        b += done * d[2];
#endif
        for (; x < end; ++x, r += d[0], g += d[1], b += d[2]) {
            out[x] = 0xff000000u | (static_cast<uint32_t>(r >> 16) << 16) | (static_cast<uint32_t>(g >> 16) << 8) |
                     static_cast<uint32_t>(b >> 16);
        }
        return true;
    }
    for (int x = begin; x < end; ++x, r += d[0], g += d[1], b += d[2], a += d[3]) {
        const uint32_t src = Rasterizer::Premultiply(static_cast<uint32_t>(r >> 16), static_cast<uint32_t>(g >> 16),
                                                     static_cast<uint32_t>(b >> 16), static_cast<uint32_t>(a >> 16));
        const uint32_t alpha = src >> 24;
        if (alpha == 255)
            out[x] = src;
        else if (alpha != 0)
            out[x] = Rasterizer::Over(src, out[x]);
    }
    return true;
}

// A textured span's texel coordinate in 16.16 fixed point and its step per pixel.
struct TexelWalk
{
    int32_t u = 0;
    int32_t v = 0;
    int32_t du = 0;
    int32_t dv = 0;

    void Advance(int pixels)
    {
        // Unsigned: one step past a span's end may leave the range, and is never read.
        u = static_cast<int32_t>(static_cast<uint32_t>(u) + static_cast<uint32_t>(pixels) * static_cast<uint32_t>(du));
        v = static_cast<int32_t>(static_cast<uint32_t>(v) + static_cast<uint32_t>(pixels) * static_cast<uint32_t>(dv));
    }
};

// A flat tint's factors for Modulate: the four in 16-bit lanes (blue lowest, alpha highest),
// and whether they leave every texel as it is.
struct Tint
{
    uint64_t factors = 0;
    bool plain = false;
};

// Premultiplied texel scaled by per-channel factors 0..255.
uint32_t Modulate(uint32_t texel, uint32_t mr, uint32_t mg, uint32_t mb, uint32_t ma)
{
    if (mr == ma && mg == ma && mb == ma) {
        // One factor for all four (a white tint fading): two channels per multiply, rounded as
        // Div255 rounds each.
        uint32_t rb = (texel & 0x00ff00ffu) * ma + 0x00800080u;
        rb = ((rb + ((rb >> 8) & 0x00ff00ffu)) >> 8) & 0x00ff00ffu;
        uint32_t ag = ((texel >> 8) & 0x00ff00ffu) * ma + 0x00800080u;
        ag = (ag + ((ag >> 8) & 0x00ff00ffu)) & 0xff00ff00u;
        return ag | rb;
    }
    const uint32_t a = Div255((texel >> 24) * ma);
    const uint32_t r = Div255(((texel >> 16) & 0xff) * mr);
    const uint32_t g = Div255(((texel >> 8) & 0xff) * mg);
    const uint32_t b = Div255((texel & 0xff) * mb);
    return (a << 24) | (r << 16) | (g << 8) | b;
}

#if defined(__SSE2__)
// Each 16-bit lane v × f / 255, rounded as Div255 rounds (v, f in 0..255).
__m128i Scale16(__m128i v, __m128i f)
{
    __m128i t = _mm_add_epi16(_mm_mullo_epi16(v, f), _mm_set1_epi16(0x80));
    return _mm_srli_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), 8);
}

// Four premultiplied texels scaled channel by channel: `factors` holds a pixel's four factors
// (blue, green, red, alpha) in its 16-bit lanes, twice. Rounds as Modulate does.
__m128i ModulateFour(__m128i texels, __m128i factors)
{
    const __m128i zero = _mm_setzero_si128();
    return _mm_packus_epi16(Scale16(_mm_unpacklo_epi8(texels, zero), factors),
                            Scale16(_mm_unpackhi_epi8(texels, zero), factors));
}

// Four premultiplied pixels over four others, as Rasterizer::Over blends one; where a source
// is fully transparent the pixel beneath stays as it was.
__m128i OverFour(__m128i src, __m128i dst)
{
    const __m128i zero = _mm_setzero_si128();
    const __m128i alpha = _mm_srli_epi32(src, 24);
    __m128i inverse = _mm_sub_epi32(_mm_set1_epi32(255), alpha);
    inverse = _mm_or_si128(inverse, _mm_slli_epi32(inverse, 16));
    const __m128i lo = Scale16(_mm_unpacklo_epi8(dst, zero), _mm_unpacklo_epi32(inverse, inverse));
    const __m128i hi = Scale16(_mm_unpackhi_epi8(dst, zero), _mm_unpackhi_epi32(inverse, inverse));
    const __m128i blended = _mm_add_epi32(src, _mm_packus_epi16(lo, hi));
    const __m128i clear = _mm_cmpeq_epi32(alpha, zero);
    return _mm_or_si128(_mm_and_si128(clear, dst), _mm_andnot_si128(clear, blended));
}
#endif

#if defined(__x86_64__) && defined(__GNUC__)
// Eight pixels a step where the processor has AVX2; the same sums as Rasterizer::Over.
__attribute__((target("avx2"))) int BlendFlatEight(uint32_t* out, int count, uint32_t flat)
{
    const __m256i zero = _mm256_setzero_si256();
    const __m256i src = _mm256_set1_epi32(static_cast<int>(flat));
    const __m256i inverse = _mm256_set1_epi16(static_cast<short>(255 - (flat >> 24)));
    const __m256i half = _mm256_set1_epi16(0x80);
    int x = 0;
    for (; x + 8 <= count; x += 8) {
        auto* eight = reinterpret_cast<__m256i*>(out + x);
        const __m256i dst = _mm256_loadu_si256(eight);
        // Each channel times the inverse alpha, divided by 255 with rounding, as Scale16 does.
        const __m256i lo = _mm256_add_epi16(_mm256_mullo_epi16(_mm256_unpacklo_epi8(dst, zero), inverse), half);
        const __m256i hi = _mm256_add_epi16(_mm256_mullo_epi16(_mm256_unpackhi_epi8(dst, zero), inverse), half);
        const __m256i kept = _mm256_packus_epi16(_mm256_srli_epi16(_mm256_add_epi16(lo, _mm256_srli_epi16(lo, 8)), 8),
                                                 _mm256_srli_epi16(_mm256_add_epi16(hi, _mm256_srli_epi16(hi, 8)), 8));
        _mm256_storeu_si256(eight, _mm256_add_epi32(src, kept));
    }
    return x;
}
#endif

#if defined(__x86_64__) && defined(__GNUC__)
// Scale16, OverFour and ModulateFour on eight pixels.
__attribute__((target("avx2"))) __m256i Scale16Eight(__m256i v, __m256i f)
{
    const __m256i t = _mm256_add_epi16(_mm256_mullo_epi16(v, f), _mm256_set1_epi16(0x80));
    return _mm256_srli_epi16(_mm256_add_epi16(t, _mm256_srli_epi16(t, 8)), 8);
}

__attribute__((target("avx2"))) __m256i ModulateEight(__m256i texels, __m256i factors)
{
    const __m256i zero = _mm256_setzero_si256();
    return _mm256_packus_epi16(Scale16Eight(_mm256_unpacklo_epi8(texels, zero), factors),
                               Scale16Eight(_mm256_unpackhi_epi8(texels, zero), factors));
}

__attribute__((target("avx2"))) __m256i OverEight(__m256i src, __m256i dst)
{
    const __m256i zero = _mm256_setzero_si256();
    const __m256i alpha = _mm256_srli_epi32(src, 24);
    __m256i inverse = _mm256_sub_epi32(_mm256_set1_epi32(255), alpha);
    inverse = _mm256_or_si256(inverse, _mm256_slli_epi32(inverse, 16));
    const __m256i lo = Scale16Eight(_mm256_unpacklo_epi8(dst, zero), _mm256_unpacklo_epi32(inverse, inverse));
    const __m256i hi = Scale16Eight(_mm256_unpackhi_epi8(dst, zero), _mm256_unpackhi_epi32(inverse, inverse));
    const __m256i blended = _mm256_add_epi32(src, _mm256_packus_epi16(lo, hi));
    const __m256i clear = _mm256_cmpeq_epi32(alpha, zero);
    return _mm256_blendv_epi8(blended, dst, clear);
}

// A textured span's pixels from `x` on, eight a step where the processor has AVX2: the same
// texels, tints and blends as one at a time. Returns the first pixel left undone, and moves
// `walk` to it.
__attribute__((target("avx2"))) int TextureEight(uint32_t* out, int x, int end, const TexelImage& image,
                                                 TexelWalk& walk, const Tint& tint)
{
    const __m256i factors = _mm256_set1_epi64x(static_cast<long long>(tint.factors));
    const __m256i opaqueAlpha = _mm256_set1_epi32(255);
    // The eight texels' offsets are worked out side by side, then read one by one: the
    // processor's gather is slower than eight loads. Along a texel row (an upright picture)
    // the offsets are the columns alone.
    const bool alongRow = walk.dv == 0;
    const uint32_t* texels = alongRow ? image.texels + static_cast<size_t>(walk.v >> 16) * image.width : image.texels;
    const __m256i lanes = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
    __m256i u = _mm256_add_epi32(_mm256_set1_epi32(walk.u), _mm256_mullo_epi32(lanes, _mm256_set1_epi32(walk.du)));
    __m256i v = _mm256_add_epi32(_mm256_set1_epi32(walk.v), _mm256_mullo_epi32(lanes, _mm256_set1_epi32(walk.dv)));
    const __m256i stepU = _mm256_slli_epi32(_mm256_set1_epi32(walk.du), 3);
    const __m256i stepV = _mm256_slli_epi32(_mm256_set1_epi32(walk.dv), 3);
    const __m256i width = _mm256_set1_epi32(image.width);
    alignas(32) int32_t offset[8];
    for (; x + 8 <= end; x += 8, walk.Advance(8)) {
        __m256i at = _mm256_srai_epi32(u, 16);
        if (!alongRow)
            at = _mm256_add_epi32(at, _mm256_mullo_epi32(_mm256_srai_epi32(v, 16), width));
        _mm256_store_si256(reinterpret_cast<__m256i*>(offset), at);
        u = _mm256_add_epi32(u, stepU);
        v = _mm256_add_epi32(v, stepV);
        __m256i src = _mm256_setr_epi32(static_cast<int>(texels[offset[0]]), static_cast<int>(texels[offset[1]]),
                                        static_cast<int>(texels[offset[2]]), static_cast<int>(texels[offset[3]]),
                                        static_cast<int>(texels[offset[4]]), static_cast<int>(texels[offset[5]]),
                                        static_cast<int>(texels[offset[6]]), static_cast<int>(texels[offset[7]]));
        if (!tint.plain)
            src = ModulateEight(src, factors);
        auto* eight = reinterpret_cast<__m256i*>(out + x);
        if (_mm256_movemask_epi8(_mm256_cmpeq_epi32(_mm256_srli_epi32(src, 24), opaqueAlpha)) == -1)
            _mm256_storeu_si256(eight, src);
        else
            _mm256_storeu_si256(eight, OverEight(src, _mm256_loadu_si256(eight)));
    }
    return x;
}
#endif

// One translucent colour over a run of pixels: the shades laid over the whole screen blend
// every pixel of it, so this runs as wide as the processor allows.
void BlendFlat(uint32_t* out, int count, uint32_t flat)
{
    int x = 0;
#if defined(__x86_64__) && defined(__GNUC__)
    static const bool wide = __builtin_cpu_supports("avx2");
    if (wide)
        x = BlendFlatEight(out, count, flat);
#endif
#if defined(__SSE2__)
    const __m128i src = _mm_set1_epi32(static_cast<int>(flat));
    for (; x + 4 <= count; x += 4) {
        auto* four = reinterpret_cast<__m128i*>(out + x);
        _mm_storeu_si128(four, OverFour(src, _mm_loadu_si128(four)));
    }
#endif
    for (; x < count; ++x)
        out[x] = Rasterizer::Over(flat, out[x]);
}
} // namespace

struct Rasterizer::Gradients
{
    float base[ATTRIBUTES];
    float dx[ATTRIBUTES];
    float dy[ATTRIBUTES];
    float x0;
    float y0;
};

Rasterizer::Rasterizer(uint32_t* pixels, int width, int height, int pitchPixels)
    : mPixels(pixels), mWidth(width), mHeight(height), mPitch(pitchPixels), mClip{0, 0, width, height}
{}

void Rasterizer::SetClip(const PixelRect& clip)
{
    mClip.x0 = std::clamp(clip.x0, 0, mWidth);
    mClip.y0 = std::clamp(clip.y0, 0, mHeight);
    mClip.x1 = std::clamp(clip.x1, mClip.x0, mWidth);
    mClip.y1 = std::clamp(clip.y1, mClip.y0, mHeight);
}

void Rasterizer::Fill(uint32_t argb)
{
    if (!mPixels)
        return;
    if (mPitch == mWidth) {
        FillPixels(mPixels, static_cast<size_t>(mWidth) * mHeight, argb);
        return;
    }
    for (int row = 0; row < mHeight; ++row)
        FillPixels(mPixels + static_cast<size_t>(row) * mPitch, static_cast<size_t>(mWidth), argb);
}

void Rasterizer::Stamp(const SpanImage& image, int left, int top)
{
    if (!mPixels || !image.texels || !image.rows)
        return;
    const int firstRow = std::max(0, mClip.y0 - top), endRow = std::min(image.height, mClip.y1 - top);
    for (int j = firstRow; j < endRow; ++j) {
        const SpanImage::Row& span = image.rows[j];
        const int begin = std::max(span.begin + left, mClip.x0), end = std::min(span.end + left, mClip.x1);
        if (begin >= end)
            continue;
        const uint32_t* src = image.texels + static_cast<size_t>(j) * image.width + (begin - left);
        uint32_t* out = mPixels + static_cast<size_t>(top + j) * mPitch + begin;
        const int count = end - begin;
        if (image.opaque) {
            std::memcpy(out, src, static_cast<size_t>(count) * sizeof(uint32_t));
            continue;
        }
        for (int x = 0; x < count; ++x) {
            const uint32_t alpha = src[x] >> 24;
            if (alpha == 255)
                out[x] = src[x];
            else if (alpha != 0)
                out[x] = Over(src[x], out[x]);
        }
    }
}

uint32_t Rasterizer::Over(uint32_t src, uint32_t dst)
{
    // Two channels per multiply: red and blue in one word, alpha and green in the other.
    const uint32_t inverse = 255 - (src >> 24);
    uint32_t rb = (dst & 0x00ff00ffu) * inverse + 0x00800080u;
    rb = ((rb + ((rb >> 8) & 0x00ff00ffu)) >> 8) & 0x00ff00ffu;
    uint32_t ag = ((dst >> 8) & 0x00ff00ffu) * inverse + 0x00800080u;
    ag = (ag + ((ag >> 8) & 0x00ff00ffu)) & 0xff00ff00u;
    return src + rb + ag;
}

uint32_t Rasterizer::Premultiply(uint32_t r, uint32_t g, uint32_t b, uint32_t a)
{
    return (a << 24) | (Div255(r * a) << 16) | (Div255(g * a) << 8) | Div255(b * a);
}

void Rasterizer::FillTriangle(const RasterVertex& a, const RasterVertex& b, const RasterVertex& c,
                              const TexelImage* image)
{
    if (!mPixels || mClip.x0 >= mClip.x1 || mClip.y0 >= mClip.y1)
        return;
    const RasterVertex* s[3] = {&a, &b, &c};
    if (s[1]->y < s[0]->y)
        std::swap(s[0], s[1]);
    if (s[2]->y < s[1]->y)
        std::swap(s[1], s[2]);
    if (s[1]->y < s[0]->y)
        std::swap(s[0], s[1]);

    // Set up in double: corners far off screen must not overflow the area to infinity.
    const double e1x = double{s[1]->x} - s[0]->x, e1y = double{s[1]->y} - s[0]->y;
    const double e2x = double{s[2]->x} - s[0]->x, e2y = double{s[2]->y} - s[0]->y;
    const double area = e1x * e2y - e2x * e1y;
    if (!std::isfinite(area) || area == 0.0)
        return;

    const bool textured = image && image->texels && image->width > 0 && image->height > 0;
    Gradients grad{};
    grad.x0 = s[0]->x;
    grad.y0 = s[0]->y;
    auto values = [&](const RasterVertex& v, float out[ATTRIBUTES]) {
        out[R] = v.r;
        out[G] = v.g;
        out[B] = v.b;
        out[A] = v.a;
        out[U] = textured ? v.u * static_cast<float>(image->width) : 0.0f;
        out[V] = textured ? v.v * static_cast<float>(image->height) : 0.0f;
    };
    float f0[ATTRIBUTES], f1[ATTRIBUTES], f2[ATTRIBUTES];
    values(*s[0], f0);
    values(*s[1], f1);
    values(*s[2], f2);
    bool shaded = false;
    for (int i = 0; i < ATTRIBUTES; ++i) {
        const double d1 = double{f1[i]} - f0[i], d2 = double{f2[i]} - f0[i];
        grad.base[i] = f0[i];
        const double dx = (d1 * e2y - d2 * e1y) / area, dy = (d2 * e1x - d1 * e2x) / area;
        // A sliver so thin that a value changes this fast across it shows nothing worth drawing.
        if (!(std::fabs(dx) < 1e12) || !(std::fabs(dy) < 1e12))
            return;
        grad.dx[i] = static_cast<float>(dx);
        grad.dy[i] = static_cast<float>(dy);
        if (i <= A && (d1 != 0.0 || d2 != 0.0))
            shaded = true;
    }

    if (textured)
        shaded ? FillRows<true, true>(s, grad, image) : FillRows<true, false>(s, grad, image);
    else
        shaded ? FillRows<false, true>(s, grad, image) : FillRows<false, false>(s, grad, image);
}

template <bool Textured, bool Shaded>
void Rasterizer::FillRows(const RasterVertex* s[3], const Gradients& grad, const TexelImage* image)
{
    const Edge longEdge(*s[0], *s[2]);
    const Edge upperEdge(*s[0], *s[1]);
    const Edge lowerEdge(*s[1], *s[2]);
    const int firstRow = FirstCentreAtOrAfter(s[0]->y, mClip.y0, mClip.y1);
    const int endRow = FirstCentreAtOrAfter(s[2]->y, mClip.y0, mClip.y1);

    // One colour for the whole triangle unless it is shaded.
    const uint32_t tr = ToChannel(grad.base[R]), tg = ToChannel(grad.base[G]), tb = ToChannel(grad.base[B]);
    const uint32_t ta = ToChannel(grad.base[A]);
    const uint32_t flat = Premultiply(tr, tg, tb, ta);
    const uint32_t mr = Div255(tr * ta), mg = Div255(tg * ta), mb = Div255(tb * ta);
    const bool plainTexels = mr == 255 && mg == 255 && mb == 255 && ta == 255;
    const Tint tint{(uint64_t{ta} << 48) | (uint64_t{mr} << 32) | (uint64_t{mg} << 16) | mb, plainTexels};
    if (!Shaded && ta == 0)
        return;

    const float maxU = Textured ? static_cast<float>(image->width - 1) : 0.0f;
    const float maxV = Textured ? static_cast<float>(image->height - 1) : 0.0f;

    for (int row = firstRow; row < endRow; ++row) {
        const float yc = static_cast<float>(row) + 0.5f;
        const float xa = longEdge.At(yc);
        const float xb = yc < s[1]->y ? upperEdge.At(yc) : lowerEdge.At(yc);
        const int begin = FirstCentreAtOrAfter(std::min(xa, xb), mClip.x0, mClip.x1);
        const int end = FirstCentreAtOrAfter(std::max(xa, xb), mClip.x0, mClip.x1);
        if (begin >= end)
            continue;
        uint32_t* out = mPixels + static_cast<size_t>(row) * mPitch;
        const float px = static_cast<float>(begin) + 0.5f - grad.x0;
        const float py = yc - grad.y0;
        float at[ATTRIBUTES];
        for (int i = 0; i < ATTRIBUTES; ++i)
            at[i] = grad.base[i] + grad.dx[i] * px + grad.dy[i] * py;

        if constexpr (Textured && !Shaded) {
            const int steps = end - 1 - begin;
            if (FitsInside(at[U], grad.dx[U], maxU, steps) && FitsInside(at[V], grad.dx[V], maxV, steps)) {
                // The whole span samples inside the picture: step in fixed point, no clamping.
                TexelWalk walk{static_cast<int32_t>(at[U] * 65536.0f), static_cast<int32_t>(at[V] * 65536.0f),
                               static_cast<int32_t>(grad.dx[U] * 65536.0f),
                               static_cast<int32_t>(grad.dx[V] * 65536.0f)};
                int x = begin;
#if defined(__x86_64__) && defined(__GNUC__)
                static const bool wide = __builtin_cpu_supports("avx2");
                if (wide)
                    x = TextureEight(out, x, end, *image, walk, tint);
#endif
#if defined(__SSE2__)
                const __m128i factors = _mm_set1_epi64x(static_cast<long long>(tint.factors));
                const __m128i opaqueAlpha = _mm_set1_epi32(255);
                auto blendFour = [&](__m128i src) {
                    if (!tint.plain)
                        src = ModulateFour(src, factors);
                    auto* four = reinterpret_cast<__m128i*>(out + x);
                    if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_srli_epi32(src, 24), opaqueAlpha)) == 0xffff)
                        _mm_storeu_si128(four, src);
                    else
                        _mm_storeu_si128(four, OverFour(src, _mm_loadu_si128(four)));
                };
                auto texelAt = [&](int step) {
                    TexelWalk ahead = walk;
                    ahead.Advance(step);
                    return static_cast<int>(
                        image->texels[static_cast<size_t>(ahead.v >> 16) * image->width + (ahead.u >> 16)]);
                };
                if (walk.dv == 0) {
                    // A span along a texel row (an upright picture): one row to read from.
                    const uint32_t* texelRow = image->texels + static_cast<size_t>(walk.v >> 16) * image->width;
                    const int32_t du = walk.du;
                    for (; x + 4 <= end; x += 4, walk.Advance(4)) {
                        const int32_t fu = walk.u;
                        blendFour(_mm_set_epi32(static_cast<int>(texelRow[(fu + 3 * du) >> 16]),
                                                static_cast<int>(texelRow[(fu + 2 * du) >> 16]),
                                                static_cast<int>(texelRow[(fu + du) >> 16]),
                                                static_cast<int>(texelRow[fu >> 16])));
                    }
                }
                for (; x + 4 <= end; x += 4, walk.Advance(4))
                    blendFour(_mm_set_epi32(texelAt(3), texelAt(2), texelAt(1), texelAt(0)));
#endif
                for (; x < end; ++x, walk.Advance(1)) {
                    uint32_t src = image->texels[static_cast<size_t>(walk.v >> 16) * image->width + (walk.u >> 16)];
                    if (!tint.plain)
                        src = Modulate(src, mr, mg, mb, ta);
                    const uint32_t alpha = src >> 24;
                    if (alpha == 255)
                        out[x] = src;
                    else if (alpha != 0)
                        out[x] = Over(src, out[x]);
                }
                continue;
            }
        }
        if constexpr (!Textured && Shaded) {
            if (ShadeSpanFixed(out, begin, end, at, grad.dx))
                continue;
        }
        if constexpr (!Textured && !Shaded) {
            if (ta == 255) {
                FillPixels(out + begin, static_cast<size_t>(end - begin), flat);
            } else {
                BlendFlat(out + begin, end - begin, flat);
            }
        } else {
            for (int x = begin; x < end; ++x) {
                uint32_t src;
                if constexpr (Textured) {
                    const int tx = static_cast<int>(std::min(std::max(at[U], 0.0f), maxU));
                    const int ty = static_cast<int>(std::min(std::max(at[V], 0.0f), maxV));
                    src = image->texels[static_cast<size_t>(ty) * image->width + tx];
                    at[U] += grad.dx[U];
                    at[V] += grad.dx[V];
                    if constexpr (Shaded) {
                        const uint32_t a = ToChannel(at[A]);
                        src = Modulate(src, Div255(ToChannel(at[R]) * a), Div255(ToChannel(at[G]) * a),
                                       Div255(ToChannel(at[B]) * a), a);
                    } else if (!plainTexels) {
                        src = Modulate(src, mr, mg, mb, ta);
                    }
                } else {
                    src = Premultiply(ToChannel(at[R]), ToChannel(at[G]), ToChannel(at[B]), ToChannel(at[A]));
                }
                if constexpr (Shaded) {
                    for (int i = R; i <= A; ++i)
                        at[i] += grad.dx[i];
                }
                const uint32_t alpha = src >> 24;
                if (alpha == 255)
                    out[x] = src;
                else if (alpha != 0)
                    out[x] = Over(src, out[x]);
            }
        }
    }
}

} // namespace engine
