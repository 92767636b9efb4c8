/*
 * Draws the engine's triangles with an SDL renderer into a target texture of the logical size, and
 * copies that texture to the window in Present. The target stays bound between calls, so Clear,
 * DrawTriangles and ReadBack reach it without binding it; Present switches to the window and must
 * switch back. Engine coordinates have y going up and SDL's go down, so vertices, clips and pixel
 * reads are flipped. Engine textures are cached by id and version, and SweepTextures drops those
 * not drawn since the last sweep. Pixels are read back once and kept until the next Clear or draw.
 */
#include "engine/window/SdlPainter.h"

#include "engine/math/Mathf.h"
#include "engine/render/CpuPainter.h"
#include "engine/render/Texture.h"
#include "engine/services/Log.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine {

namespace {
// Values outside 0 to 1 are clamped first, and halves round up: 0.5 gives 127.5 and so 128.
Uint8 ToByte(float v)
{
    return static_cast<Uint8>(std::lround(Mathf::Clamp01(v) * 255.0f));
}
} // namespace

std::unique_ptr<SdlPainter> SdlPainter::Create(SDL_Renderer* renderer, int width, int height)
{
    if (!renderer)
        return nullptr;
    SDL_Texture* target =
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width, height);
    if (!target) {
        Debug::LogErrorf("Painter: the renderer cannot draw into a {}x{} texture: {}", width, height, SDL_GetError());
        return nullptr;
    }
    // The window scales the picture smoothly; the picture itself is drawn pixel for pixel.
    SDL_SetTextureScaleMode(target, SDL_ScaleModeLinear);
    // Present must replace the black beneath with the picture; blending would let the picture's
    // own alpha darken it.
    SDL_SetTextureBlendMode(target, SDL_BLENDMODE_NONE);
    // The painter takes over the target texture but not the renderer, which must outlive it. The
    // constructor is private, so make_unique cannot be used.
    return std::unique_ptr<SdlPainter>(new SdlPainter(renderer, target, width, height));
}

SdlPainter::SdlPainter(SDL_Renderer* renderer, SDL_Texture* target, int width, int height)
    : Painter(width, height), mRenderer(renderer), mTarget(target)
{
    SDL_SetRenderTarget(mRenderer, mTarget);
    // Triangles without a texture take this blend mode; textured ones take the mode set in Upload.
    SDL_SetRenderDrawBlendMode(mRenderer, SDL_BLENDMODE_BLEND);
}

SdlPainter::~SdlPainter()
{
    for (auto& [id, entry] : mTextures)
        SDL_DestroyTexture(entry.texture);
    // Unbinds the target before it is destroyed, leaving the renderer on the window.
    SDL_SetRenderTarget(mRenderer, nullptr);
    SDL_DestroyTexture(mTarget);
}

void SdlPainter::Clear(const Color& color)
{
    // The copy from ReadBack no longer matches once the target is drawn to.
    mReadBackValid = false;
    SDL_SetRenderDrawColor(mRenderer, ToByte(color.r), ToByte(color.g), ToByte(color.b), ToByte(color.a));
    SDL_RenderClear(mRenderer);
}

void SdlPainter::DrawTriangles(std::span<const PaintVertex> vertices, std::span<const int> indices,
                               const Texture* texture)
{
    if (vertices.empty() || indices.size() < 3)
        return;
    mReadBackValid = false;
    const float h = static_cast<float>(height());
    mVertices.clear();
    for (const PaintVertex& v : vertices)
        mVertices.push_back({{v.position.x, h - v.position.y},
                             {ToByte(v.color.r), ToByte(v.color.g), ToByte(v.color.b), ToByte(v.color.a)},
                             {v.uv.x, v.uv.y}});
    const int count = static_cast<int>(vertices.size());
    mIndices.clear();
    // One or two indices left over at the end are ignored. A triangle that CornersExist rejects is
    // left out while the others are still drawn.
    for (size_t i = 0; i + 2 < indices.size(); i += 3)
        if (CornersExist(indices[i], indices[i + 1], indices[i + 2], count))
            mIndices.insert(mIndices.end(), {indices[i], indices[i + 1], indices[i + 2]});
    if (mIndices.empty())
        return;
    // A null here, whether no texture was given or its upload failed, draws the triangles in their
    // vertex colours.
    SDL_Texture* sdlTexture = texture ? Upload(*texture) : nullptr;
    if (SDL_RenderGeometry(mRenderer, sdlTexture, mVertices.data(), static_cast<int>(mVertices.size()), mIndices.data(),
                           static_cast<int>(mIndices.size())) != 0)
        Debug::LogErrorf("Painter: the renderer cannot draw triangles: {}", SDL_GetError());
}

void SdlPainter::SetClip(const std::optional<Rect>& clip)
{
    if (!clip) {
        SDL_RenderSetClipRect(mRenderer, nullptr);
        return;
    }
    // Whole pixels the rectangle touches, as on the CPU; an empty rectangle clips everything.
    auto pixel = [](float v, bool up) {
        if (!std::isfinite(v))
            return 0;
        // The limits keep the value within int, since casting a float beyond that range is
        // undefined.
        return static_cast<int>(std::clamp(up ? std::ceil(v) : std::floor(v), -1e7f, 1e7f));
    };
    const int x0 = std::clamp(pixel(clip->x, false), 0, width());
    const int x1 = std::clamp(pixel(clip->xMax(), true), x0, width());
    // The rectangle's upper edge becomes the smaller SDL row. At height 600, a clip from y = 10.5
    // to 30.5 widens to 10 and 31, giving rows 569 to 590. The lower limits of x1 and bottom keep
    // the sizes from going negative.
    const int top = std::clamp(height() - pixel(clip->yMax(), true), 0, height());
    const int bottom = std::clamp(height() - pixel(clip->y, false), top, height());
    // SDL takes an empty rectangle as "no clip": a one-pixel rectangle off the picture stands in.
    const SDL_Rect rect =
        x1 > x0 && bottom > top ? SDL_Rect{x0, top, x1 - x0, bottom - top} : SDL_Rect{width() + 1, height() + 1, 1, 1};
    SDL_RenderSetClipRect(mRenderer, &rect);
}

const std::vector<uint32_t>* SdlPainter::ReadBack()
{
    if (mReadBackValid)
        return &mReadBack;
    mReadBack.resize(static_cast<size_t>(width()) * height());
    // Reads the bound target, which is the picture and not the window. On failure mReadBackValid
    // stays false, so the next call tries again.
    if (SDL_RenderReadPixels(mRenderer, nullptr, SDL_PIXELFORMAT_ARGB8888, mReadBack.data(), width() * 4) != 0) {
        Debug::LogErrorf("Painter: cannot read the picture back: {}", SDL_GetError());
        return nullptr;
    }
    mReadBackValid = true;
    return &mReadBack;
}

Color SdlPainter::ReadPixel(int x, int y)
{
    if (x < 0 || y < 0 || x >= width() || y >= height())
        return Color::clear();
    const std::vector<uint32_t>* all = ReadBack();
    if (!all)
        return Color::clear();
    // y counts from the bottom while the stored rows start at the top: at height 600, y = 0 is row
    // 599.
    const uint32_t p = (*all)[static_cast<size_t>(height() - 1 - y) * width() + x];
    return {static_cast<float>((p >> 16) & 0xff) / 255.0f, static_cast<float>((p >> 8) & 0xff) / 255.0f,
            static_cast<float>(p & 0xff) / 255.0f, static_cast<float>(p >> 24) / 255.0f};
}

// The result is non-null even when reading fails; it is then the CPU painter as constructed.
std::unique_ptr<CpuPainter> SdlPainter::CopyToCpu()
{
    auto copy = std::make_unique<CpuPainter>(width(), height());
    SDL_Surface* surface = copy->surfaceToWrite();
    const std::vector<uint32_t>* all = surface ? ReadBack() : nullptr;
    if (!all)
        return copy;
    // Goes row by row because the surface's pitch may be larger than width * 4.
    for (int row = 0; row < height(); ++row)
        std::memcpy(static_cast<uint8_t*>(surface->pixels) + static_cast<size_t>(row) * surface->pitch,
                    all->data() + static_cast<size_t>(row) * width(), static_cast<size_t>(width()) * 4);
    return copy;
}

bool SdlPainter::SavePng(const std::string& path)
{
    return CopyToCpu()->SavePng(path);
}

SDL_Texture* SdlPainter::Upload(const Texture& texture)
{
    Uploaded& entry = mTextures[texture.id()];
    // Marks the texture as drawn, which keeps it through the next SweepTextures.
    entry.used = true;
    if (entry.texture && entry.version == texture.version())
        return entry.texture;
    // A new version gets a new SDL texture, since its size may differ from the old one.
    if (entry.texture)
        SDL_DestroyTexture(entry.texture);
    // RGBA bytes in memory order.
    entry.texture = SDL_CreateTexture(mRenderer, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC,
                                      std::max(1, texture.width()), std::max(1, texture.height()));
    // Recording the version after a failure does no harm: the early return also needs a texture,
    // so the next draw tries again.
    entry.version = texture.version();
    if (!entry.texture) {
        Debug::LogErrorf("Painter: cannot upload a {}x{} texture: {}", texture.width(), texture.height(),
                         SDL_GetError());
        return nullptr;
    }
    SDL_SetTextureScaleMode(entry.texture, SDL_ScaleModeNearest);
    SDL_SetTextureBlendMode(entry.texture, SDL_BLENDMODE_BLEND);
    if (!texture.pixels().empty())
        SDL_UpdateTexture(entry.texture, nullptr, texture.pixels().data(), texture.width() * 4);
    return entry.texture;
}

// Meant to run at a regular interval, such as once a frame: a texture survives only if Upload
// asked for it since the previous sweep. A swept texture that is drawn later is uploaded anew.
void SdlPainter::SweepTextures()
{
    for (auto it = mTextures.begin(); it != mTextures.end();) {
        if (!it->second.used) {
            SDL_DestroyTexture(it->second.texture);
            it = mTextures.erase(it);
        } else {
            it->second.used = false;
            ++it;
        }
    }
}

void SdlPainter::Present(int destX, int destY, int destWidth, int destHeight)
{
    SDL_Rect clip;
    // Notes the clip before the target changes, so that a clip from SetClip still holds for
    // drawing after Present.
    const bool clipped = SDL_RenderIsClipEnabled(mRenderer);
    SDL_RenderGetClipRect(mRenderer, &clip);
    SDL_SetRenderTarget(mRenderer, nullptr);
    SDL_SetRenderDrawColor(mRenderer, 0, 0, 0, 255);
    SDL_RenderClear(mRenderer);
    const SDL_Rect dest{destX, destY, destWidth, destHeight};
    SDL_RenderCopy(mRenderer, mTarget, nullptr, &dest);
    SDL_RenderPresent(mRenderer);
    // Binds the picture again for later drawing and reading. Its pixels are untouched, so a valid
    // read-back stays valid.
    SDL_SetRenderTarget(mRenderer, mTarget);
    SDL_RenderSetClipRect(mRenderer, clipped ? &clip : nullptr);
}

} // namespace engine
