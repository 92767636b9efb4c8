#pragma once

#include "engine/math/Color.h"
#include "engine/render/Texture.h"

#include <memory>
#include <string>

namespace engine {

// What a label looks like once drawn: identical keys share one picture.
struct TextKey
{
    std::string text;
    std::string fontPath;
    int pixelSize = 0;
    int wrapWidth = 0;       // 0: one line per '\n'
    int horizontalAlign = 0; // 0 left, 1 centre, 2 right (for wrapped lines)
    uint32_t rgb = 0xffffff;

    bool operator==(const TextKey&) const = default;
};

// Turns text into pictures with SDL_ttf, caching them by key: a label is rasterised again only
// when its text, size, wrapping, alignment or colour changes. Alpha is not part of the key
// (fades change it every frame); painters apply it when drawing.
class TextRasterizer
{
public:
    // The picture for `key`, or null for empty text or a font that cannot be opened (logged once).
    static std::shared_ptr<Texture> Get(const TextKey& key);
    // Opens the font now, so the first label drawn in it does not pay for reading it (the window
    // does this before its first frame).
    static void OpenAhead(const std::string& fontPath = DEFAULT_FONT);
    // How many pictures were actually rasterised (tests check the cache with it).
    static int rasterizedCount();
    // Frees the cache and closes every font.
    static void Reset();

    static constexpr const char* DEFAULT_FONT = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";
};

} // namespace engine
