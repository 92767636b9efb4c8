#pragma once

#include "engine/ui/Graphic.h"
#include "engine/ui/TextRasterizer.h"

#include <memory>
#include <string>

namespace engine {

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

// A label: UTF-8 text (Chinese included) in the system's CJK font, wrapped to its rectangle's
// width and placed in it by `alignment`. fontSize is in canvas units. The rendered picture is
// kept and reused until the text, size, width or colour changes.
class Text final : public Graphic
{
public:
    Text() { color = Color{0.196f, 0.196f, 0.196f, 1.0f}; }

    // Authored.
    std::string text;
    int fontSize = 14;
    TextAnchor alignment = TextAnchor::UpperLeft;
    std::string font = TextRasterizer::DEFAULT_FONT;

    void Draw(Painter& painter, const RectTransform::Placement& box, float alpha) override;

    // The picture drawn last (null before the first draw or for empty text).
    const std::shared_ptr<Texture>& renderedTexture() const { return mTexture; }

private:
    std::shared_ptr<Texture> mTexture;
    TextKey mKey;
};

} // namespace engine
