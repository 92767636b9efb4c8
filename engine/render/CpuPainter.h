#pragma once

#include "engine/render/Painter.h"
#include "engine/render/Rasterizer.h"

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

struct SDL_Surface;

namespace engine {

// The painter that draws into an offscreen picture on the CPU: headless runs, screenshots,
// pixel tests, and the window when there is no hardware renderer.
//
// Commands are recorded and drawn when the picture is needed: at the frame's end (Finish), on
// any read, and, until the first Finish, when a Clear follows drawing (what came before is
// drawn first, so a caller that never reads still paints). Each drawing is compared byte for
// byte with the one before it. The picture is byte-identical to drawing every command, but
// what did not change is not drawn again:
// - the same commands as last time, over a picture nobody else touched, draw nothing;
// - otherwise, when the drawing begins as one drawn earlier did up to some point after a Clear,
//   the copy of the picture kept at that point is restored and only the rest is drawn;
// - the point where a drawing first departs from the one before is kept (one copy of the
//   picture) when what comes before it costs more to draw than the copy, and when no copy
//   served this drawing or the drawing before departed at the same point.
// Everything that decides a pixel is in the compared bytes: corners as rasterised, the
// texture's identity and version, the disc's parameters, the clip in force.
class CpuPainter final : public Painter
{
public:
    CpuPainter(int width, int height);
    ~CpuPainter() override;

    // The picture with every command drawn (32-bit ARGB), for reading.
    SDL_Surface* surface();
    // The picture for writing into: every command drawn, and the next drawing starts over
    // (nothing recorded or kept is trusted to match it any more).
    SDL_Surface* surfaceToWrite();

    void Clear(const Color& color) override;
    void DrawTriangles(std::span<const PaintVertex> vertices, std::span<const int> indices,
                       const Texture* texture = nullptr) override;
    // Discs are stamped from pictures prepared once per radius, colour and quarter-pixel
    // offset; a pixel is inside when its centre is nearer the centre than the radius.
    void DrawShadedDisc(Vector2 center, float radius, const Color& base, const DiscShading& shading) override;
    void SetClip(const std::optional<Rect>& clip) override;
    Color ReadPixel(int x, int y) override;
    bool SavePng(const std::string& path) override;
    void SweepTextures() override;
    void Finish() override;

    // What the last drawing did: the commands it drew, how many commands the copy it restored
    // stood for (0: none restored), and 1 in `skipped` when it drew nothing at all (the picture
    // already held it).
    struct ReplayCounts
    {
        int drawn = 0;
        int restored = 0;
        int skipped = 0;
    };
    const ReplayCounts& lastReplay() const { return mReplay; }

private:
    // A texture converted once (per version) to premultiplied ARGB for sampling. The texels are
    // shared with the commands recorded with them: a new version gets new texels.
    struct Prepared
    {
        std::shared_ptr<std::vector<uint32_t>> texels;
        uint64_t version = 0;
        bool used = false;
    };
    // What decides a prepared disc's picture, every bit of it.
    struct DiscKey
    {
        int32_t steps = 0;
        int32_t qx = 0;
        int32_t qy = 0;
        uint32_t bits[9] = {};
        bool operator==(const DiscKey&) const = default;
    };
    struct DiscKeyHash
    {
        size_t operator()(const DiscKey& key) const;
    };
    // A recorded disc: where it is stamped and what decides its picture.
    struct DiscHead
    {
        int32_t left = 0;
        int32_t top = 0;
        DiscKey key;
    };
    struct PreparedDisc
    {
        std::vector<uint32_t> texels;
        std::vector<SpanImage::Row> rows;
        SpanImage image;
        bool used = false;
    };
    enum class Op : uint32_t {
        Clear,
        Clip,
        Triangles,
        Disc,
    };
    // One recorded command: its bytes are mBytes[offset, offset + size).
    struct Command
    {
        Op op = Op::Clear;
        uint32_t offset = 0;
        uint32_t size = 0;
        // Roughly the pixels it writes, to judge whether keeping a copy pays.
        double cost = 0.0;
        std::shared_ptr<std::vector<uint32_t>> texels;
        TexelImage image;
        const SpanImage* disc = nullptr;
    };

    const std::shared_ptr<std::vector<uint32_t>>& Prepare(const Texture& texture);
    void Begin();
    Command& Record(Op op, const void* head, size_t headSize);
    // Ends the command whose bytes begin at `offset`: its head, its padding to 8 bytes, its entry.
    Command& Seal(Op op, size_t offset);
    bool SameAsLast(size_t index) const;
    bool PrefixPays(size_t count) const;
    void Draw(const Command& command);
    void Flush();
    void Forget();

    SDL_Surface* mSurface = nullptr;
    Rasterizer mRaster;
    std::unordered_map<uint64_t, Prepared> mPrepared;
    std::unordered_map<DiscKey, PreparedDisc, DiscKeyHash> mDiscs;
    // Recorded since the last drawing.
    std::vector<uint8_t> mBytes;
    std::vector<Command> mCommands;
    bool mHasDrawing = false;
    bool mFinishes = false; // once Finish ends the frames
    // The last drawing's bytes and where each command ends; `mLastWhole` while the picture is
    // exactly what it drew (it began with a Clear and nobody wrote since).
    std::vector<uint8_t> mLastBytes;
    std::vector<uint32_t> mLastEnds;
    bool mLastWhole = false;
    size_t mLastCommon = 0; // how many commands the last drawing had in common with the one before
    // The copy of the picture after the first `mKeptCount` commands of an earlier drawing
    // (their bytes `mKeptBytes`, the clip then in force `mKeptClip`).
    std::vector<uint32_t> mKept;
    std::vector<uint8_t> mKeptBytes;
    size_t mKeptCount = 0;
    PixelRect mKeptClip;
    ReplayCounts mReplay;
};

// Writes 32-bit ARGB surface pixels to a PNG file; logs and returns false on failure.
bool SaveSurfacePng(SDL_Surface* surface, const std::string& path);

} // namespace engine
