#pragma once

#include "engine/content/Asset.h"
#include "engine/math/Rect.h"
#include "engine/render/Texture.h"

#include <memory>
#include <string>

namespace engine {

// A region of a texture drawn as a quad: `rect` in texture pixels (origin bottom-left, as the
// game measures it), `pivot` normalised within the rect, `pixelsPerUnit` texture pixels per
// world unit (100 unless the picture says otherwise).
class Sprite : public Asset
{
public:
    Sprite(std::shared_ptr<Texture> texture, Rect rect, Vector2 pivot = {0.5f, 0.5f}, float pixelsPerUnit = 100.0f);
    // The whole texture, pivot in the centre.
    static std::shared_ptr<Sprite> FromTexture(std::shared_ptr<Texture> texture, float pixelsPerUnit = 100.0f);

    // A sprite by resource path ("Img/Circle", through Resources: <content root>/Img/Circle.png)
    // or by file path (anything ending in ".png"). Loaded once per file and shared, also with the
    // sprites and textures Resources hands out for the same file; null (logged) when it cannot be read.
    static std::shared_ptr<Sprite> Load(const std::string& path);
    static void ClearCache();

    const std::shared_ptr<Texture>& texture() const { return mTexture; }
    Rect rect() const { return mRect; }
    Vector2 pivot() const { return mPivot; }
    float pixelsPerUnit() const { return mPixelsPerUnit; }
    // Size in world units.
    Vector2 size() const { return {mRect.width / mPixelsPerUnit, mRect.height / mPixelsPerUnit}; }

private:
    std::shared_ptr<Texture> mTexture;
    Rect mRect;
    Vector2 mPivot;
    float mPixelsPerUnit;
};

} // namespace engine
