/*
 * Records clears, clips, triangles and discs as padded byte records and draws them later, through
 * a software rasteriser, into an SDL surface. Each drawing call appends to mBytes and mCommands;
 * Flush compares those bytes with the last drawing's, picks the cheapest way to the same picture,
 * draws what is left and empties the record. Reads go through Flush first, so they see everything
 * recorded so far. Prepared textures and discs live in maps that recorded commands refer to, so
 * nothing may be erased from them before a Flush. World-side y runs upwards and surface rows run
 * downwards, so positions are flipped as they are recorded.
 */
#include "engine/render/CpuPainter.h"

#include "engine/math/Mathf.h"
#include "engine/render/Texture.h"
#include "engine/services/Log.h"

#include <SDL.h>
#include <stb/stb_image_write.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <vector>

namespace engine {

namespace {
// Clamps before rounding to nearest, so 0.5 gives 127.5 and then 128, and the result fits in 8
// bits for the shifts in ToArgb.
uint32_t ToByte(float v)
{
    return static_cast<uint32_t>(std::lround(Mathf::Clamp01(v) * 255.0f));
}

uint32_t ToArgb(const Color& c)
{
    return (ToByte(c.a) << 24) | (ToByte(c.r) << 16) | (ToByte(c.g) << 8) | ToByte(c.b);
}

// Flips y into surface rows: with height 100, y = 30 becomes row 70. Colours stay fractional on a
// 0..255 scale and are not multiplied by alpha here.
RasterVertex ToRaster(const PaintVertex& v, int height)
{
    return {v.position.x,
            static_cast<float>(height) - v.position.y,
            Mathf::Clamp01(v.color.r) * 255.0f,
            Mathf::Clamp01(v.color.g) * 255.0f,
            Mathf::Clamp01(v.color.b) * 255.0f,
            Mathf::Clamp01(v.color.a) * 255.0f,
            v.uv.x,
            v.uv.y};
}

// Discs bigger than this are drawn as a fan: a prepared picture would cost more than it saves.
constexpr float kMaxPreparedDiscRadius = 128.0f;
// Quarter-pixel positions: a moving bead does not jump by whole pixels.
constexpr int kDiscSubpixels = 4;
// Radii are prepared in sixteenths of a pixel.
constexpr float kDiscRadiusSteps = 16.0f;

// A drawing this large is drawn at once rather than grow without end (a caller that never
// reads nor clears).
constexpr size_t kMaxRecordedBytes = size_t{64} << 20;

// Twice the area of a triangle in pixels.
float TwiceArea(const RasterVertex& a, const RasterVertex& b, const RasterVertex& c)
{
    // The absolute value makes either winding count the same.
    return std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y));
}

// Head of a recorded command; every command's size is a multiple of 8 so the next one is aligned.
struct CommandHead
{
    // Eight bytes long, so a payload starting right after it keeps the 8-byte alignment of the
    // command.
    uint32_t op;
    uint32_t size;
};
struct TrianglesHead
{
    // Identity and version stand in the bytes in place of the texels, so a changed texture makes
    // the command compare as different. Both stay 0 when there is no texture.
    uint64_t texture;
    uint64_t version;
    uint32_t vertices;
    uint32_t indices;
};

// Reads a payload in place, without a copy; `bytes` must be aligned for T, which the multiple-of-8
// command sizes provide.
template <typename T> const T& At(const uint8_t* bytes)
{
    return *reinterpret_cast<const T*>(bytes);
}
} // namespace

size_t CpuPainter::DiscKeyHash::operator()(const DiscKey& key) const
{
    // FNV-1a style mixing, fed whole words instead of single bytes. The two offsets are each 0..3,
    // so qx * 4 + qy gives a distinct value 0..15 for each pair.
    uint64_t h = 0xcbf29ce484222325ull;
    auto mix = [&h](uint64_t v) { h = (h ^ v) * 0x100000001b3ull; };
    mix(static_cast<uint32_t>(key.steps));
    mix(static_cast<uint32_t>(key.qx * kDiscSubpixels + key.qy));
    for (uint32_t b : key.bits)
        mix(b);
    return static_cast<size_t>(h);
}

CpuPainter::CpuPainter(int width, int height) : Painter(width, height)
{
    mSurface = SDL_CreateRGBSurfaceWithFormat(0, this->width(), this->height(), 32, SDL_PIXELFORMAT_ARGB8888);
    if (!mSurface) {
        Debug::LogErrorf("Painter: cannot create a {}x{} picture: {}", this->width(), this->height(), SDL_GetError());
        return;
    }
    // SDL gives the pitch in bytes, while the rasteriser is given it in 32-bit pixels.
    mRaster = Rasterizer(static_cast<uint32_t*>(mSurface->pixels), this->width(), this->height(), mSurface->pitch / 4);
}

CpuPainter::~CpuPainter()
{
    if (mSurface)
        SDL_FreeSurface(mSurface);
}

// If the surface could not be created, nothing is ever recorded, so Flush returns at once and
// callers receive null.
SDL_Surface* CpuPainter::surface()
{
    Flush();
    return mSurface;
}

SDL_Surface* CpuPainter::surfaceToWrite()
{
    Flush();
    Forget();
    return mSurface;
}

void CpuPainter::Begin()
{
    // Each drawing opens with the clip in force, so equal bytes mean an equal start.
    if (!mCommands.empty())
        return;
    // Recorded clips reach the rasteriser only in Draw, so its clip is the current one only while
    // no command is waiting, as is the case here.
    const PixelRect clip = mRaster.clip();
    Record(Op::Clip, &clip, sizeof clip);
}

// Appends a gap for the head and then the payload; Seal fills the gap. The returned reference is
// good only until the next command is recorded, since mCommands may then reallocate.
CpuPainter::Command& CpuPainter::Record(Op op, const void* head, size_t headSize)
{
    const size_t offset = mBytes.size();
    mBytes.resize(offset + sizeof(CommandHead) + headSize);
    std::memcpy(&mBytes[offset + sizeof(CommandHead)], head, headSize);
    return Seal(op, offset);
}

CpuPainter::Command& CpuPainter::Seal(Op op, size_t offset)
{
    // Rounds up to a multiple of 8: a Clear has 8 + 4 = 12 bytes, and (12 + 7) with its low three
    // bits removed is 16.
    const size_t size = (mBytes.size() - offset + 7) & ~size_t{7};
    // The padding takes part in the memcmp between drawings, so it must have a fixed value.
    mBytes.resize(offset + size, 0);
    const CommandHead h{static_cast<uint32_t>(op), static_cast<uint32_t>(size)};
    std::memcpy(&mBytes[offset], &h, sizeof h);
    Command& command = mCommands.emplace_back();
    command.op = op;
    command.offset = static_cast<uint32_t>(offset);
    command.size = static_cast<uint32_t>(size);
    return command;
}

void CpuPainter::Clear(const Color& color)
{
    if (!mSurface)
        return;
    // A painter whose frames never end in Finish (a tool's, a benchmark's) draws what it has at
    // each Clear: nothing else would draw it. A finished frame stays whole, to be compared whole.
    if (mHasDrawing && !mFinishes)
        Flush();
    Begin();
    const uint32_t argb = ToArgb(color);
    // Half a unit per pixel: a Clear alone never reaches the one unit per pixel that PrefixPays
    // asks for.
    Record(Op::Clear, &argb, sizeof argb).cost = 0.5 * width() * height();
    mHasDrawing = true;
}

void CpuPainter::DrawTriangles(std::span<const PaintVertex> vertices, std::span<const int> indices,
                               const Texture* texture)
{
    if (!mSurface || vertices.empty() || indices.size() < 3)
        return;
    const int count = static_cast<int>(vertices.size());
    TrianglesHead head{0, 0, static_cast<uint32_t>(vertices.size()), 0};
    std::shared_ptr<std::vector<uint32_t>> texels;
    if (texture) {
        // The command takes its own share of these texels below, so a texture that changes before
        // the Flush does not alter what was recorded.
        texels = Prepare(*texture);
        head.texture = texture->id();
        head.version = texture->version();
    }
    Begin();
    // The corners as the rasteriser takes them, then the triangles whose corners all exist.
    const size_t offset = mBytes.size();
    const size_t vertexBytes = vertices.size() * sizeof(RasterVertex);
    const size_t fixed = sizeof(CommandHead) + sizeof head + vertexBytes;
    // Makes room for all indices at once, so the two pointers below stay valid while they are
    // filled. The surplus left by skipped triangles is cut off afterwards.
    mBytes.resize(offset + fixed + indices.size() * sizeof(int));
    auto* raster = reinterpret_cast<RasterVertex*>(&mBytes[offset + sizeof(CommandHead) + sizeof head]);
    for (size_t i = 0; i < vertices.size(); ++i)
        raster[i] = ToRaster(vertices[i], height());
    auto* kept = reinterpret_cast<int*>(&mBytes[offset + fixed]);
    double cost = 0.0;
    for (size_t i = 0; i + 2 < indices.size(); i += 3) {
        const int a = indices[i], b = indices[i + 1], c = indices[i + 2];
        // Must come before the corners are read below and again in Draw, which indexes the
        // vertices without checking.
        if (!CornersExist(a, b, c, count))
            continue;
        kept[head.indices++] = a;
        kept[head.indices++] = b;
        kept[head.indices++] = c;
        // Area plus a fixed charge per triangle: legs of 10 and 20 pixels give 0.5 * 200 + 16 =
        // 116.
        cost += 0.5 * TwiceArea(raster[a], raster[b], raster[c]) + 16.0;
    }
    mBytes.resize(offset + fixed + head.indices * sizeof(int));
    // Written last because the number of kept indices is known only after the loop.
    std::memcpy(&mBytes[offset + sizeof(CommandHead)], &head, sizeof head);
    Command& command = Seal(Op::Triangles, offset);
    // An infinite or NaN corner would otherwise spoil the sum that PrefixPays builds from these
    // costs.
    command.cost = std::isfinite(cost) ? cost : 0.0;
    if (texture) {
        command.image = {texels->data(), texture->width(), texture->height()};
        command.texels = std::move(texels);
    }
    mHasDrawing = true;
    if (mBytes.size() > kMaxRecordedBytes)
        Flush();
}

void CpuPainter::DrawShadedDisc(Vector2 center, float radius, const Color& base, const DiscShading& shading)
{
    // Written as a negated comparison so that a NaN radius is turned away too.
    if (!mSurface || !(radius > 0.0f) || !std::isfinite(center.x) || !std::isfinite(center.y))
        return;
    const float row = static_cast<float>(height()) - center.y;
    // The position limits also keep the conversions to int below within range.
    if (radius > kMaxPreparedDiscRadius || std::fabs(center.x) > 1e6f || std::fabs(row) > 1e6f) {
        Painter::DrawShadedDisc(center, radius, base, shading);
        return;
    }
    int ix = static_cast<int>(std::floor(center.x)), iy = static_cast<int>(std::floor(row));
    int qx = static_cast<int>(std::lround((center.x - static_cast<float>(ix)) * kDiscSubpixels));
    int qy = static_cast<int>(std::lround((row - static_cast<float>(iy)) * kDiscSubpixels));
    // Rounding can reach the next whole pixel: 10.9 has a fraction of 0.9, 0.9 * 4 rounds to 4,
    // and the disc moves to pixel 11 with offset 0.
    if (qx == kDiscSubpixels) {
        ++ix;
        qx = 0;
    }
    if (qy == kDiscSubpixels) {
        ++iy;
        qy = 0;
    }
    // A radius of 2.5 gives 40 steps. The minimum of 1 keeps the tiniest disc from a radius of
    // zero, by which the shading below divides.
    const int steps = std::max(1, static_cast<int>(std::lround(radius * kDiscRadiusSteps)));
    DiscKey key{steps, qx, qy, {}};
    const float params[9] = {base.r,           base.g,      base.b,        base.a,
                             shading.centre,   shading.rim, shading.light, shading.towards.x,
                             shading.towards.y};
    // Comparing bits instead of floats lets a NaN parameter find its own entry again, whereas 0.0
    // and -0.0 get separate pictures.
    for (int i = 0; i < 9; ++i)
        key.bits[i] = std::bit_cast<uint32_t>(params[i]);
    // References to unordered_map elements survive rehashing, so commands may keep a pointer to
    // this entry's image until SweepTextures erases it.
    PreparedDisc& disc = mDiscs[key];
    disc.used = true;
    if (disc.texels.empty()) {
        const float r = static_cast<float>(steps) / kDiscRadiusSteps;
        const float fx = static_cast<float>(qx) / kDiscSubpixels, fy = static_cast<float>(qy) / kDiscSubpixels;
        // The extra pixel leaves room for the sub-pixel offset of up to 0.75. Radius 2.5 gives
        // half = 4 and a 9 by 9 picture.
        const int half = static_cast<int>(std::ceil(r)) + 1;
        const int size = 2 * half + 1;
        disc.texels.assign(static_cast<size_t>(size) * size, 0u);
        disc.rows.assign(static_cast<size_t>(size), {0, 0});
        for (int j = 0; j < size; ++j) {
            // Distance from the disc's centre to the pixel's centre. In the middle row with fy =
            // 0.25 it is 0 + 0.5 - 0.25 = 0.25.
            const float dy = static_cast<float>(j - half) + 0.5f - fy;
            // An inverted span marks a row with no pixel inside; such a row keeps its {0, 0}.
            int begin = size, end = 0;
            for (int i = 0; i < size; ++i) {
                const float dx = static_cast<float>(i - half) + 0.5f - fx;
                if (dx * dx + dy * dy >= r * r)
                    continue;
                begin = std::min(begin, i);
                end = i + 1;
                // Rows grow downwards while the shading's y grows upwards, hence the minus sign.
                const Color c = shading.At(base, {dx / r, -dy / r});
                disc.texels[static_cast<size_t>(j) * size + i] =
                    Rasterizer::Premultiply(ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a));
            }
            if (begin < end)
                disc.rows[static_cast<size_t>(j)] = {begin, end};
        }
        // Points into the entry's own vectors, so it is set only after they are filled, and they
        // are not resized later.
        disc.image = {disc.texels.data(), size, size, disc.rows.data(), ToByte(base.a) == 255};
    }
    const int half = disc.image.width / 2;
    // The whole key goes into the bytes, because the image pointer in the command is not compared.
    const DiscHead head{ix - half, iy - half, key};
    Begin();
    Command& command = Record(Op::Disc, &head, sizeof head);
    command.disc = &disc.image;
    command.cost = static_cast<double>(disc.image.width) * disc.image.height;
    mHasDrawing = true;
}

// Leaves mHasDrawing alone, so a clip set ahead of a Clear stays in the same drawing as that
// Clear.
void CpuPainter::SetClip(const std::optional<Rect>& clip)
{
    if (!mSurface)
        return;
    PixelRect rect{0, 0, width(), height()};
    if (clip) {
        // Whole pixels the rectangle touches; NaN edges clip everything away.
        auto floorPixel = [](float v) {
            return std::isfinite(v) ? static_cast<int>(std::clamp(std::floor(v), -1e7f, 1e7f)) : 0;
        };
        auto ceilPixel = [](float v) {
            return std::isfinite(v) ? static_cast<int>(std::clamp(std::ceil(v), -1e7f, 1e7f)) : 0;
        };
        // The flip swaps the edges: with height 100, y from 10.2 to 20.5 becomes rows 79 up to,
        // but not including, 90.
        rect = {floorPixel(clip->x), height() - ceilPixel(clip->yMax()), ceilPixel(clip->xMax()),
                height() - floorPixel(clip->y)};
    }
    Begin();
    Record(Op::Clip, &rect, sizeof rect);
}

Color CpuPainter::ReadPixel(int x, int y)
{
    if (!mSurface || x < 0 || y < 0 || x >= width() || y >= height())
        return Color::clear();
    Flush();
    // Row 0 is the top of the surface, so y = 0 reads the last row.
    const int row = height() - 1 - y;
    const auto* line = static_cast<const uint8_t*>(mSurface->pixels) + static_cast<size_t>(row) * mSurface->pitch;
    const uint32_t p = reinterpret_cast<const uint32_t*>(line)[x];
    return {static_cast<float>((p >> 16) & 0xff) / 255.0f, static_cast<float>((p >> 8) & 0xff) / 255.0f,
            static_cast<float>(p & 0xff) / 255.0f, static_cast<float>(p >> 24) / 255.0f};
}

bool CpuPainter::SavePng(const std::string& path)
{
    return SaveSurfacePng(surface(), path);
}

void CpuPainter::Finish()
{
    // Stays set for good; from now on Clear no longer flushes by itself.
    mFinishes = true;
    Flush();
}

const std::shared_ptr<std::vector<uint32_t>>& CpuPainter::Prepare(const Texture& texture)
{
    Prepared& entry = mPrepared[texture.id()];
    entry.used = true;
    // A texture is converted again only when its version changes. If no recorded command shares
    // the old buffer, it is overwritten in place.
    if (entry.texels && entry.version == texture.version())
        return entry.texels;
    // Texels a recorded command still holds stay as they are.
    if (!entry.texels || entry.texels.use_count() > 1)
        entry.texels = std::make_shared<std::vector<uint32_t>>();
    const auto& rgba = texture.pixels();
    entry.texels->resize(rgba.size() / 4);
    for (size_t i = 0; i < entry.texels->size(); ++i) {
        const uint8_t* p = &rgba[i * 4];
        (*entry.texels)[i] = Rasterizer::Premultiply(p[0], p[1], p[2], p[3]);
    }
    entry.version = texture.version();
    return entry.texels;
}

void CpuPainter::SweepTextures()
{
    // Recorded commands point into what may be freed.
    Flush();
    // An entry survives if it was used since the previous sweep; its mark is then reset, so an
    // unused one goes at the next sweep. Compared bytes hold ids and parameters, not pointers, so
    // a rebuilt entry still matches.
    auto sweep = [](auto& map) {
        for (auto it = map.begin(); it != map.end();) {
            if (!it->second.used) {
                it = map.erase(it);
            } else {
                it->second.used = false;
                ++it;
            }
        }
    };
    sweep(mPrepared);
    sweep(mDiscs);
}

// Requires the same offset as well as the same size and bytes, which suits Flush: it asks in order
// and stops at the first difference.
bool CpuPainter::SameAsLast(size_t index) const
{
    if (index >= mLastEnds.size())
        return false;
    const Command& c = mCommands[index];
    const size_t lastBegin = index == 0 ? 0 : mLastEnds[index - 1];
    return lastBegin == c.offset && mLastEnds[index] - lastBegin == c.size &&
           std::memcmp(&mBytes[c.offset], &mLastBytes[c.offset], c.size) == 0;
}

bool CpuPainter::PrefixPays(size_t count) const
{
    // What the first `count` commands leave must not depend on the picture before them (a Clear
    // among them), and drawing them again must cost more than copying the picture back.
    double cost = 0.0;
    // Walks back to the nearest Clear, since anything before it is painted over. At 800x600 the
    // Clear counts 240000, so the commands after it must add more than another 240000.
    for (size_t i = count; i-- > 0;) {
        if (mCommands[i].op == Op::Clear)
            return cost + mCommands[i].cost > static_cast<double>(width()) * height();
        cost += mCommands[i].cost;
    }
    return false;
}

void CpuPainter::Draw(const Command& command)
{
    const uint8_t* bytes = &mBytes[command.offset + sizeof(CommandHead)];
    switch (command.op) {
    case Op::Clear:
        mRaster.Fill(At<uint32_t>(bytes));
        break;
    case Op::Clip:
        mRaster.SetClip(At<PixelRect>(bytes));
        break;
    case Op::Triangles: {
        const auto& head = At<TrianglesHead>(bytes);
        const auto* v = reinterpret_cast<const RasterVertex*>(bytes + sizeof head);
        // Indices follow the vertex array directly, in the layout DrawTriangles wrote.
        const auto* index = reinterpret_cast<const int*>(bytes + sizeof head + head.vertices * sizeof(RasterVertex));
        const TexelImage* image = command.texels ? &command.image : nullptr;
        for (uint32_t i = 0; i + 2 < head.indices; i += 3)
            mRaster.FillTriangle(v[index[i]], v[index[i + 1]], v[index[i + 2]], image);
        break;
    }
    case Op::Disc: {
        const auto& head = At<DiscHead>(bytes);
        mRaster.Stamp(*command.disc, head.left, head.top);
        break;
    }
    }
}

void CpuPainter::Flush()
{
    if (mCommands.empty())
        return;
    const size_t count = mCommands.size();
    size_t common = 0;
    while (common < count && SameAsLast(common))
        ++common;
    bool cleared = false;
    for (const Command& c : mCommands)
        cleared = cleared || c.op == Op::Clear;
    mReplay = {};
    // Skipping is right only if the picture is fully decided by these commands. The rasteriser's
    // clip also already stands where they would leave it.
    if (mLastWhole && common == count && count == mLastEnds.size()) {
        mReplay.skipped = 1;
    } else {
        size_t from = 0;
        // The kept bytes must end exactly at a command boundary of this drawing; that also proves
        // mBytes is long enough for the memcmp.
        if (mKeptCount > 0 && mKeptCount <= count &&
            mCommands[mKeptCount - 1].offset + mCommands[mKeptCount - 1].size == mKeptBytes.size() &&
            std::memcmp(mBytes.data(), mKeptBytes.data(), mKeptBytes.size()) == 0) {
            std::memcpy(mSurface->pixels, mKept.data(), mKept.size() * sizeof(uint32_t));
            // The clip commands in the restored part are not run again, so their final effect is
            // put back by hand.
            mRaster.SetClip(mKeptClip);
            from = mKeptCount;
            mReplay.restored = static_cast<int>(from);
        }
        // A copy that served is given up for a deeper one only where the drawing departed twice
        // running: a point that comes and goes would cost a full drawing each time it goes.
        const bool keep = common > from && common < count && (from == 0 || common == mLastCommon) && PrefixPays(common);
        for (size_t i = from; i < count; ++i) {
            // The copy is taken before the first differing command is drawn. If 50 commands depart
            // at 40, a later drawing with the same first 40 restores them and draws 10.
            if (keep && i == common) {
                mKept.resize(static_cast<size_t>(mSurface->pitch / 4) * height());
                std::memcpy(mKept.data(), mSurface->pixels, mKept.size() * sizeof(uint32_t));
                mKeptBytes.assign(mBytes.begin(), mBytes.begin() + mCommands[common].offset);
                mKeptCount = common;
                mKeptClip = mRaster.clip();
            }
            Draw(mCommands[i]);
        }
        mReplay.drawn = static_cast<int>(count - from);
    }
    // Without a Clear the result depends on the earlier picture: a translucent triangle drawn
    // again would blend a second time, so it must not be skipped.
    mLastWhole = cleared;
    mLastCommon = common;
    mLastEnds.clear();
    for (const Command& c : mCommands)
        mLastEnds.push_back(c.offset + c.size);
    // Swapping hands the old buffer back for recording, so its memory is reused.
    std::swap(mLastBytes, mBytes);
    mBytes.clear();
    mCommands.clear();
    mHasDrawing = false;
}

// With no recorded ends SameAsLast fails at once, and a kept count of 0 rules out a restore, so
// the next Flush draws every command.
void CpuPainter::Forget()
{
    mLastWhole = false;
    mLastEnds.clear();
    mLastBytes.clear();
    mKeptCount = 0;
    mKeptBytes.clear();
}

bool SaveSurfacePng(SDL_Surface* surface, const std::string& path)
{
    if (!surface) {
        Debug::LogErrorf("Screenshot: nothing drawn yet, '{}' not written", path);
        return false;
    }
    std::error_code ec;
    const auto folder = std::filesystem::path(path).parent_path();
    // An error here is not reported on its own; if the folder is missing, the write below fails
    // and is logged.
    if (!folder.empty())
        std::filesystem::create_directories(folder, ec);
    std::vector<uint8_t> rgba(static_cast<size_t>(surface->w) * surface->h * 4);
    for (int y = 0; y < surface->h; ++y) {
        // Rows are found through the pitch, which may be larger than width * 4.
        const auto* line = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(surface->pixels) +
                                                             static_cast<size_t>(y) * surface->pitch);
        for (int x = 0; x < surface->w; ++x) {
            const uint32_t p = line[x];
            uint8_t* out = &rgba[(static_cast<size_t>(y) * surface->w + x) * 4];
            // The PNG writer wants bytes in the order R, G, B, A: pixel 0xFF102030 becomes 10, 20,
            // 30, FF in hex.
            out[0] = static_cast<uint8_t>(p >> 16);
            out[1] = static_cast<uint8_t>(p >> 8);
            out[2] = static_cast<uint8_t>(p);
            out[3] = static_cast<uint8_t>(p >> 24);
        }
    }
    if (!stbi_write_png(path.c_str(), surface->w, surface->h, 4, rgba.data(), surface->w * 4)) {
        Debug::LogErrorf("Screenshot: cannot write '{}'", path);
        return false;
    }
    return true;
}

} // namespace engine
