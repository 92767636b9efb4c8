#pragma once

#include "engine/render/Painter.h"

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Vertex;

namespace engine {

class CpuPainter;

// The painter on SDL's renderer: triangles go to SDL_RenderGeometry (the graphics card, where
// SDL has one), textures (sprites, text) are uploaded once per version and sampled at the
// nearest texel, as on the CPU. The frame is drawn into a target texture of the logical screen
// size, which Present letterboxes into the window. Reading pixels back is slow; it is for
// screenshots and tests.
class SdlPainter final : public Painter
{
public:
    // Null (logged) when the renderer cannot draw into a texture.
    static std::unique_ptr<SdlPainter> Create(SDL_Renderer* renderer, int width, int height);
    ~SdlPainter() override;

    void Clear(const Color& color) override;
    void DrawTriangles(std::span<const PaintVertex> vertices, std::span<const int> indices,
                       const Texture* texture = nullptr) override;
    void SetClip(const std::optional<Rect>& clip) override;
    Color ReadPixel(int x, int y) override;
    bool SavePng(const std::string& path) override;
    void SweepTextures() override;

    // Shows the frame in the window: black bars, the picture in `dest` (window pixels), present.
    void Present(int destX, int destY, int destWidth, int destHeight);
    // The picture as a CPU painter (the last frame stays readable after the window closes).
    std::unique_ptr<CpuPainter> CopyToCpu();

private:
    SdlPainter(SDL_Renderer* renderer, SDL_Texture* target, int width, int height);
    SDL_Texture* Upload(const Texture& texture);
    // The picture, top row first, ARGB (read once per drawn frame); null when it cannot be read.
    const std::vector<uint32_t>* ReadBack();

    struct Uploaded
    {
        SDL_Texture* texture = nullptr;
        uint64_t version = 0;
        bool used = false;
    };
    SDL_Renderer* mRenderer;
    SDL_Texture* mTarget;
    std::unordered_map<uint64_t, Uploaded> mTextures;
    std::vector<SDL_Vertex> mVertices;
    std::vector<int> mIndices;
    std::vector<uint32_t> mReadBack;
    bool mReadBackValid = false;
};

} // namespace engine
