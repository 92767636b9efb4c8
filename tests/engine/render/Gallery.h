#pragma once

#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "support/HeadlessApp.h"

namespace gallery {

// Colours the checks look for.
inline constexpr engine::Color BACKGROUND{0.98f, 0.96f, 0.90f, 1.0f};
inline constexpr engine::Color CORAL{1.0f, 0.54f, 0.50f, 1.0f};
inline constexpr engine::Color MINT{0.50f, 0.85f, 0.75f, 1.0f};
inline constexpr engine::Color SKY{0.56f, 0.77f, 0.99f, 1.0f};
inline constexpr engine::Color BUTTER{1.0f, 0.88f, 0.54f, 1.0f};
inline constexpr engine::Color INK{0.27f, 0.25f, 0.33f, 1.0f};
inline constexpr engine::Color RED{0.9f, 0.2f, 0.2f, 1.0f};
inline constexpr engine::Color GREEN{0.2f, 0.7f, 0.3f, 1.0f};
inline constexpr int SIDE_LAYER = 8;

// The Gallery scene (content/Scenes/Gallery.json): every renderer and widget on one 720 × 1280
// screen. The main camera shows 12.8 world units of height (100 pixels per unit, origin at the
// screen centre); a second camera, drawn later, sees only layer 8 around x = 100 at 50 pixels
// per unit. World things fill the upper half, the canvas the lower half.
struct Gallery
{
    engine::Camera* mainCamera = nullptr;
    engine::Camera* sideCamera = nullptr;
    engine::LineRenderer* line = nullptr;     // (-3, 5.5) → (-1, 5.5) → (0, 4.5), 0.2 wide
    engine::SpriteRenderer* front = nullptr;  // red square, order 2, at (1, 3.5)
    engine::SpriteRenderer* back = nullptr;   // green square, order 1, at (1.4, 3.5)
    engine::SpriteRenderer* masked = nullptr; // mint, inside the mask at (2.8, 3.5)
    engine::SpriteRenderer* sideSprite = nullptr;
    engine::SpriteRenderer* hiddenFromMain = nullptr;
    engine::MeshRenderer* sphere = nullptr;
    engine::Image* half = nullptr; // filled horizontally to 50 %
    engine::Image* radial = nullptr;
    engine::Text* title = nullptr; // "关卡 1"
    engine::Button* button = nullptr;
    engine::Toggle* toggle = nullptr;
    engine::InputField* input = nullptr;
    engine::CanvasGroup* faded = nullptr;
    engine::Image* fadedImage = nullptr;
    engine::GameObject* canvas = nullptr;
};

// Loads the Gallery scene into the app's runtime, runs the frame that builds and draws it, and
// finds its parts. Parts the scene lacks stay null (the failing lookup is logged).
Gallery Load(testing_support::HeadlessApp& app);

// Adds `sprites` small sprites and `texts` labels (for the frame benchmark).
void AddCrowd(Gallery& gallery, int sprites, int texts);

} // namespace gallery
