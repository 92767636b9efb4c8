/*
 * Resizes 32-bit pictures with linear interpolation in integer arithmetic. Prepare turns the four
 * sizes into tables of source positions and weights; ScaleRow then blends two source rows into
 * mLine and blends neighbouring pixels of mLine into the output row. Each blend runs in steps of
 * eight pixels with AVX2, four with SSE2 and one with Mix, each stage taking up where the wider
 * one stopped. The three must give identical results, since ScaleChanges compares bytes with an
 * earlier result. The tables and the line are members, so one scaler serves one call at a time.
 */
#include "engine/window/LinearScaler.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#include <immintrin.h>
#endif

namespace engine {

namespace {
// Where output pixel `i`'s centre falls among the source pixels' centres, in 256ths of a pixel,
// clamped to the first and the last centre.
int32_t SourcePosition(int i, int from, int to)
{
    // Adding `to`, half the divisor, rounds to nearest, and 64-bit arithmetic keeps the product
    // from overflowing. Taking off 128 moves from pixel edges to pixel centres. For 2 pixels
    // scaled to 4, the outputs get -64, 64, 192 and 320, which the clamp turns into 0, 64, 192 and
    // 256.
    const int64_t at = ((2 * int64_t{i} + 1) * from * 256 + to) / (2 * int64_t{to}) - 128;
    // The upper limit has a zero fraction, so the last source pixel gets its right neighbour with
    // weight 0. With a single source pixel every output lands on 0.
    return static_cast<int32_t>(std::clamp<int64_t>(at, 0, (int64_t{from} - 1) * 256));
}

// Each byte of `a` and `b` weighed 256 - `weight` to `weight`, rounded.
uint32_t Mix(uint32_t a, uint32_t b, uint32_t weight)
{
    uint32_t mixed = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const uint32_t ca = (a >> shift) & 0xff, cb = (b >> shift) & 0xff;
        // The 128 rounds to nearest: 0 and 255 at weight 64 give (16320 + 128) >> 8 = 64. The sum
        // is at most 255 * 256 + 128 = 65408, which is why the SSE2 code can hold it in an
        // unsigned 16-bit lane.
        mixed |= ((ca * (256 - weight) + cb * weight + 128) >> 8) << shift;
    }
    return mixed;
}

#if defined(__x86_64__) && defined(__GNUC__)
// Each 16-bit lane of `from` moved towards `to` by `weight` (256ths, times 128), rounded as Mix
// rounds: from + (to - from) × weight / 256 is Mix's sum over 256.
__attribute__((target("avx2"), always_inline)) inline __m256i Towards(__m256i from, __m256i to, __m256i weight)
{
    // mulhrs computes (d * w + 0x4000) >> 15; with w = weight * 128 that equals (d * weight + 128)
    // >> 8. The shift rounds down for negative differences too, so the result matches Mix in both
    // directions.
    return _mm256_add_epi16(from, _mm256_mulhrs_epi16(_mm256_sub_epi16(to, from), weight));
}

// The two passes eight pixels a step where the processor has AVX2; the same sums as Mix.
__attribute__((target("avx2"))) int BlendRowsEight(const uint32_t* upper, const uint32_t* lower, int weight, int count,
                                                   uint32_t* out)
{
    const __m256i zero = _mm256_setzero_si256();
    // The weight must stay below 256: 255 << 7 is 32640 and fits a signed 16-bit lane, while 256
    // << 7 would turn negative. The tables hold only the low eight bits of a position, which keeps
    // to this.
    const __m256i w = _mm256_set1_epi16(static_cast<short>(weight << 7));
    int x = 0;
    for (; x + 8 <= count; x += 8) {
        const __m256i u = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(upper + x));
        const __m256i l = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(lower + x));
        const __m256i lo = Towards(_mm256_unpacklo_epi8(u, zero), _mm256_unpacklo_epi8(l, zero), w);
        const __m256i hi = Towards(_mm256_unpackhi_epi8(u, zero), _mm256_unpackhi_epi8(l, zero), w);
        // Unpacking and packing both work within each 128-bit half, so the pixels come out in
        // their original order without a permute.
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + x), _mm256_packus_epi16(lo, hi));
    }
    // The count of pixels done, a multiple of eight; the caller finishes the rest.
    return x;
}

// Four output pixels from `x` on: each one's left and right neighbour read as one 64-bit word,
// the lefts then moved towards the rights; the pixels come out 0 1 | 2 3 in the two halves.
__attribute__((target("avx2"), always_inline)) inline __m256i
BlendColumnsFour(const uint32_t* line, const int32_t* columns, const int16_t* weights, int x)
{
    auto pair = [line, columns, x](int k) {
        return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(line + columns[x + k]));
    };
    __m256i both = _mm256_setr_m128i(_mm_unpacklo_epi64(pair(0), pair(1)), _mm_unpacklo_epi64(pair(2), pair(3)));
    // Each half goes from left, right, left, right to left, left, right, right, so that the
    // unpacks below take the lefts from its low part and the rights from its high part.
    both = _mm256_shuffle_epi32(both, _MM_SHUFFLE(3, 1, 2, 0));
    // Sixteen weights, four for each of the four pixels, line up with the sixteen unpacked colour
    // bytes.
    const __m256i w = _mm256_slli_epi16(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(weights + x * 4)), 7);
    const __m256i zero = _mm256_setzero_si256();
    return Towards(_mm256_unpacklo_epi8(both, zero), _mm256_unpackhi_epi8(both, zero), w);
}

__attribute__((target("avx2"))) int BlendColumnsEight(const uint32_t* line, const int32_t* columns,
                                                      const int16_t* weights, int count, uint32_t* out)
{
    int x = 0;
    for (; x + 8 <= count; x += 8) {
        // Pixels 0 1 4 5 | 2 3 6 7 once packed.
        const __m256i packed = _mm256_packus_epi16(BlendColumnsFour(line, columns, weights, x),
                                                   BlendColumnsFour(line, columns, weights, x + 4));
        // Swapping the two middle 64-bit quarters puts the pixels in order 0 to 7.
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + x),
                            _mm256_permute4x64_epi64(packed, _MM_SHUFFLE(3, 1, 2, 0)));
    }
    return x;
}
#endif
} // namespace

void LinearScaler::Scale(const Picture& from, const Picture& to)
{
    if (!from.pixels || !to.pixels || from.width <= 0 || from.height <= 0 || to.width <= 0 || to.height <= 0)
        return;
    Prepare(from.width, from.height, to.width, to.height);
    for (int y = 0; y < to.height; ++y)
        ScaleRow(from, y, reinterpret_cast<uint32_t*>(to.pixels + static_cast<size_t>(y) * to.pitch), to.width);
}

// The returned list is a member that the next call clears, so use it before scaling again. The
// comparison is with what `to` holds now, so `to` must be readable and keep its earlier contents
// for the list to be short.
const std::vector<LinearScaler::RowBand>& LinearScaler::ScaleChanges(const Picture& from, const Picture& to)
{
    mChanged.clear();
    if (!from.pixels || !to.pixels || from.width <= 0 || from.height <= 0 || to.width <= 0 || to.height <= 0)
        return mChanged;
    Prepare(from.width, from.height, to.width, to.height);
    mRowOut.resize(static_cast<size_t>(to.width));
    const size_t bytes = static_cast<size_t>(to.width) * sizeof(uint32_t);
    for (int y = 0; y < to.height; ++y) {
        ScaleRow(from, y, mRowOut.data(), to.width);
        uint8_t* row = to.pixels + static_cast<size_t>(y) * to.pitch;
        // All four bytes of a pixel count, so a difference in the alpha byte alone marks the row
        // as changed.
        if (std::memcmp(row, mRowOut.data(), bytes) == 0)
            continue;
        std::memcpy(row, mRowOut.data(), bytes);
        // A row that directly follows the last band extends it: changed rows 3, 4 and 6 give [3,
        // 5) and [6, 7).
        if (!mChanged.empty() && mChanged.back().end == y)
            mChanged.back().end = y + 1;
        else
            mChanged.push_back({y, y + 1});
    }
    return mChanged;
}

// Needs Prepare to have run for these sizes, and overwrites mLine on each call.
void LinearScaler::ScaleRow(const Picture& from, int y, uint32_t* out, int count)
{
    const int upper = mRow[y];
    // The last source row is its own lower neighbour, which keeps the read inside the picture.
    const int lower = std::min(upper + 1, from.height - 1);
    BlendRows(reinterpret_cast<const uint32_t*>(from.pixels + static_cast<size_t>(upper) * from.pitch),
              reinterpret_cast<const uint32_t*>(from.pixels + static_cast<size_t>(lower) * from.pitch), mRowWeight[y],
              from.width);
    BlendColumns(out, count);
}

void LinearScaler::Prepare(int fromWidth, int fromHeight, int toWidth, int toHeight)
{
    // The tables depend on the sizes alone, so new pixels at the same sizes reuse them. The
    // initial zero sizes cannot match, because both callers turn away sizes below 1.
    if (fromWidth == mFromWidth && fromHeight == mFromHeight && toWidth == mToWidth && toHeight == mToHeight)
        return;
    mFromWidth = fromWidth;
    mFromHeight = fromHeight;
    mToWidth = toWidth;
    mToHeight = toHeight;
    mColumn.resize(static_cast<size_t>(toWidth));
    mColumnWeights.resize(static_cast<size_t>(toWidth) * 4);
    for (int x = 0; x < toWidth; ++x) {
        const int32_t at = SourcePosition(x, fromWidth, toWidth);
        // The position splits into a whole pixel and a fraction: 320 gives column 1 with weight 64
        // for column 2.
        mColumn[x] = at >> 8;
        std::fill_n(mColumnWeights.begin() + static_cast<ptrdiff_t>(x) * 4, 4, static_cast<int16_t>(at & 255));
    }
    mRow.resize(static_cast<size_t>(toHeight));
    mRowWeight.resize(static_cast<size_t>(toHeight));
    for (int y = 0; y < toHeight; ++y) {
        const int32_t at = SourcePosition(y, fromHeight, toHeight);
        mRow[y] = at >> 8;
        mRowWeight[y] = at & 255;
    }
    // The last column's right neighbour (weighed 0) is read from one past the line's end.
    mLine.assign(static_cast<size_t>(fromWidth) + 1, 0u);
}

void LinearScaler::BlendRows(const uint32_t* upper, const uint32_t* lower, int weight, int count)
{
    uint32_t* out = mLine.data();
    int x = 0;
    // The row falls exactly on a source row, so a copy gives what blending would, and x = count
    // skips the loops below.
    if (weight == 0) {
        std::memcpy(out, upper, static_cast<size_t>(count) * sizeof(uint32_t));
        x = count;
    }
#if defined(__x86_64__) && defined(__GNUC__)
    static const bool wide = __builtin_cpu_supports("avx2");
    if (wide && x < count)
        x = BlendRowsEight(upper, lower, weight, count, out);
#endif
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i wu = _mm_set1_epi16(static_cast<short>(256 - weight));
    const __m128i wl = _mm_set1_epi16(static_cast<short>(weight));
    const __m128i half = _mm_set1_epi16(0x80);
    for (; x + 4 <= count; x += 4) {
        const __m128i u = _mm_loadu_si128(reinterpret_cast<const __m128i*>(upper + x));
        const __m128i l = _mm_loadu_si128(reinterpret_cast<const __m128i*>(lower + x));
        const __m128i lo = _mm_add_epi16(_mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(u, zero), wu),
                                                       _mm_mullo_epi16(_mm_unpacklo_epi8(l, zero), wl)),
                                         half);
        const __m128i hi = _mm_add_epi16(_mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(u, zero), wu),
                                                       _mm_mullo_epi16(_mm_unpackhi_epi8(l, zero), wl)),
                                         half);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x),
                         _mm_packus_epi16(_mm_srli_epi16(lo, 8), _mm_srli_epi16(hi, 8)));
    }
#endif
    // Finishes what the wider steps left: of 15 pixels, AVX2 takes 8, SSE2 takes 4 and this loop
    // takes 3. Without either it does the whole row.
    for (; x < count; ++x)
        out[x] = Mix(upper[x], lower[x], static_cast<uint32_t>(weight));
    // Fills the extra element that BlendColumns loads along with the last pixel. It relies on
    // count being at least 1.
    out[count] = out[count - 1];
}

void LinearScaler::BlendColumns(uint32_t* out, int count) const
{
    const uint32_t* line = mLine.data();
    int x = 0;
#if defined(__x86_64__) && defined(__GNUC__)
    static const bool wide = __builtin_cpu_supports("avx2");
    if (wide)
        x = BlendColumnsEight(line, mColumn.data(), mColumnWeights.data(), count, out);
#endif
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i whole = _mm_set1_epi16(256), half = _mm_set1_epi16(0x80);
    // Two output pixels: their left neighbours and their right ones, mixed as Mix does.
    auto two = [&](int column) {
        __m128i both =
            _mm_unpacklo_epi64(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(line + mColumn[column])),
                               _mm_loadl_epi64(reinterpret_cast<const __m128i*>(line + mColumn[column + 1])));
        // Gathers the two left pixels in the low half and the two right ones in the high half.
        both = _mm_shuffle_epi32(both, _MM_SHUFFLE(3, 1, 2, 0));
        const __m128i right = _mm_loadu_si128(reinterpret_cast<const __m128i*>(mColumnWeights.data() + column * 4));
        const __m128i sum = _mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(both, zero), _mm_sub_epi16(whole, right)),
                                          _mm_mullo_epi16(_mm_unpackhi_epi8(both, zero), right));
        // The shift must be a logical one, as sums above 32767 use the lane's top bit.
        return _mm_srli_epi16(_mm_add_epi16(sum, half), 8);
    };
    for (; x + 4 <= count; x += 4)
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), _mm_packus_epi16(two(x), two(x + 2)));
#endif
    // The four stored weights of a column are equal, so the first one serves the whole pixel.
    for (; x < count; ++x)
        out[x] = Mix(line[mColumn[x]], line[mColumn[x] + 1], static_cast<uint32_t>(mColumnWeights[x * 4]));
}

} // namespace engine
