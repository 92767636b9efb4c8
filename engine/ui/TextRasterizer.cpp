/*
 * Renders text to textures through SDL_ttf and shares them between equal keys. Get looks in the
 * picture cache first and calls Rasterize on a miss, which takes its face from OpenFont; that
 * starts SDL_ttf on first use and keeps one open face per path. All of it works on the single
 * State returned by S(), which has no locking, so calls must not overlap between threads.
 */
#include "engine/ui/TextRasterizer.h"

#include "engine/services/Log.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <map>
#include <set>
#include <tuple>
#include <vector>

namespace engine {

namespace {
struct State
{
    // Closes the fonts at exit, so nothing SDL_ttf allocated is left behind.
    ~State()
    {
        // Fonts must be closed before TTF_Quit shuts the library down.
        CloseFonts();
        if (initialised)
            TTF_Quit();
    }
    void CloseFonts()
    {
        for (auto& [path, opened] : fonts)
            TTF_CloseFont(opened.font);
        // Without this OpenFont would find and return closed fonts.
        fonts.clear();
    }

    struct OpenFace
    {
        TTF_Font* font;
        // The size the face is set to now, so that OpenFont resizes it only when a label needs
        // another.
        int size;
    };
    bool initialised = false;
    // One face per font file, set to each label's size in turn: opening the CJK collection
    // reads and parses megabytes, where a new size only scales the face.
    std::map<std::string, OpenFace> fonts;
    // Paths that failed to open; they are not tried or logged again until Reset.
    std::set<std::string> brokenFonts;
    // Weak: a picture lives while a label shows it; identical labels share it.
    std::map<std::tuple<std::string, std::string, int, int, int, uint32_t>, std::weak_ptr<Texture>> pictures;
    int rasterized = 0;
};

State& S()
{
    static State state;
    return state;
}

// The returned face belongs to State and is shared: its size holds only until the next call for
// the same path with another size, so render before asking again. Null means failure, already
// logged.
TTF_Font* OpenFont(const std::string& path, int size)
{
    State& s = S();
    if (!s.initialised) {
        if (TTF_Init() != 0) {
            Debug::LogErrorf("Text: SDL_ttf cannot start: {}", TTF_GetError());
            return nullptr;
        }
        s.initialised = true;
    }
    if (auto it = s.fonts.find(path); it != s.fonts.end()) {
        State::OpenFace& face = it->second;
        if (face.size != size) {
            if (TTF_SetFontSize(face.font, size) != 0) {
                Debug::LogErrorf("Text: cannot size font '{}' to {}: {}", path, size, TTF_GetError());
                return nullptr;
            }
            face.size = size;
        }
        return face.font;
    }
    if (s.brokenFonts.count(path))
        return nullptr;
    TTF_Font* font = TTF_OpenFont(path.c_str(), size);
    if (!font) {
        Debug::LogErrorf("Text: cannot open font '{}': {}", path, TTF_GetError());
        s.brokenFonts.insert(path);
        return nullptr;
    }
    s.fonts.emplace(path, State::OpenFace{font, size});
    return font;
}

std::shared_ptr<Texture> Rasterize(const TextKey& key)
{
    TTF_Font* font = OpenFont(key.fontPath, key.pixelSize);
    if (!font)
        return nullptr;
    // The casts keep the low 8 bits: for 0xFF8000, rgb >> 8 is 0xFF80 and becomes 0x80. Alpha is
    // opaque because fades are applied when drawing.
    const SDL_Color color{static_cast<Uint8>(key.rgb >> 16), static_cast<Uint8>(key.rgb >> 8),
                          static_cast<Uint8>(key.rgb), 255};
    // Alignment is kept on the shared face, so it is set before every render or the previous
    // label's would remain.
    TTF_SetFontWrappedAlign(font, key.horizontalAlign == 1   ? TTF_WRAPPED_ALIGN_CENTER
                                  : key.horizontalAlign == 2 ? TTF_WRAPPED_ALIGN_RIGHT
                                                             : TTF_WRAPPED_ALIGN_LEFT);
    SDL_Surface* rendered =
        TTF_RenderUTF8_Blended_Wrapped(font, key.text.c_str(), color, static_cast<Uint32>(std::max(0, key.wrapWidth)));
    if (!rendered) {
        Debug::LogErrorf("Text: cannot draw '{}': {}", key.text, TTF_GetError());
        return nullptr;
    }
    // On a little-endian machine this format lies in memory as R, G, B, A bytes.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ABGR8888, 0);
    SDL_FreeSurface(rendered);
    if (!rgba)
        return nullptr;
    std::vector<uint8_t> pixels(static_cast<size_t>(rgba->w) * rgba->h * 4);
    // Copied row by row because a surface's pitch may be larger than w * 4, while the texture's
    // pixels are packed tightly.
    for (int y = 0; y < rgba->h; ++y)
        std::memcpy(&pixels[static_cast<size_t>(y) * rgba->w * 4],
                    static_cast<const uint8_t*>(rgba->pixels) + static_cast<size_t>(y) * rgba->pitch,
                    static_cast<size_t>(rgba->w) * 4);
    auto texture = std::make_shared<Texture>(rgba->w, rgba->h, std::move(pixels));
    SDL_FreeSurface(rgba);
    texture->name = "text:" + key.text;
    ++S().rasterized;
    return texture;
}
} // namespace

// The cache holds no ownership, so the caller must keep the returned pointer for as long as it
// wants the picture reused.
std::shared_ptr<Texture> TextRasterizer::Get(const TextKey& key)
{
    if (key.text.empty() || key.pixelSize <= 0)
        return nullptr;
    State& s = S();
    const auto mapKey =
        std::make_tuple(key.text, key.fontPath, key.pixelSize, key.wrapWidth, key.horizontalAlign, key.rgb);
    // An entry whose picture has died falls through and is replaced below.
    if (auto it = s.pictures.find(mapKey); it != s.pictures.end())
        if (auto alive = it->second.lock())
            return alive;
    auto texture = Rasterize(key);
    if (texture)
        s.pictures[mapKey] = texture;
    // Dead entries are swept only past this size; pictures still in use stay, so the map can
    // remain larger.
    if (s.pictures.size() > 4096)
        std::erase_if(s.pictures, [](const auto& entry) { return entry.second.expired(); });
    return texture;
}

void TextRasterizer::OpenAhead(const std::string& fontPath)
{
    // Any size will do, since OpenFont resizes the open face for each label.
    constexpr int kAnySize = 16;
    OpenFont(fontPath, kAnySize);
}

int TextRasterizer::rasterizedCount()
{
    return S().rasterized;
}

void TextRasterizer::Reset()
{
    State& s = S();
    // Labels still holding a picture keep it; only the sharing is forgotten.
    s.pictures.clear();
    s.CloseFonts();
    s.brokenFonts.clear();
}

} // namespace engine
