/*
 * Registers enabled canvases with the CanvasSystem and works out where their contents lie in
 * screen pixels. RootPlacement returns a pixel box and the pixels per canvas unit, taken from the
 * screen size for an overlay or from the main camera for a world-space canvas. Placement is
 * computed on each call, so it follows screen, camera and object changes.
 */
#include "engine/ui/Canvas.h"

#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/CanvasSystem.h"
#include "engine/ui/EventSystem.h"

#include <cmath>

namespace engine {

Canvas::~Canvas()
{
    // Covers destruction without a prior OnDisable; the runtime itself may already be gone by
    // then.
    if (mRegistered && Runtime::HasCurrent())
        if (auto* system = Runtime::Current().GetSystem<CanvasSystem>())
            system->Remove(*this);
}

void Canvas::OnEnable()
{
    Runtime::Current().GetOrAddSystem<CanvasSystem>().Add(*this);
    Runtime::Current().GetOrAddSystem<EventSystem>();
    mRegistered = true;
}

void Canvas::OnDisable()
{
    if (auto* system = Runtime::Current().GetSystem<CanvasSystem>())
        system->Remove(*this);
    mRegistered = false;
}

// At 1440 x 1280 against 720 x 1280 the logs are 1 and 0; a match of 0.5 gives 2^0.5, about 1.41.
// A reference size of zero or less would break the division, so it means no scaling.
float Canvas::scaleFactor() const
{
    if (referenceResolution.x <= 0.0f || referenceResolution.y <= 0.0f)
        return 1.0f;
    const float w = std::log2(static_cast<float>(Screen::width()) / referenceResolution.x);
    const float h = std::log2(static_cast<float>(Screen::height()) / referenceResolution.y);
    return std::exp2(Mathf::Lerp(w, h, matchWidthOrHeight));
}

bool Canvas::isRootCanvas() const
{
    for (Transform* t = transform().parent(); t; t = t->parent())
        if (t->gameObject().GetComponent<Canvas>())
            return false;
    return true;
}

RectTransform::Placement Canvas::RootPlacement() const
{
    if (renderMode == RenderMode::WorldSpace)
        return WorldPlacement();
    const float s = scaleFactor();
    return {{0.0f, 0.0f, static_cast<float>(Screen::width()), static_cast<float>(Screen::height())}, {s, s}};
}

// A width of 100 at scale 0.01 and 50 pixels per unit is 50 pixels; with pivot 0.5 the box starts
// 25 pixels left of the object's screen point.
RectTransform::Placement Canvas::WorldPlacement() const
{
    const Camera* camera = Camera::main();
    if (!camera)
        return {{0.0f, 0.0f, 0.0f, 0.0f}, {0.0f, 0.0f}};
    const RectTransform* box = GetComponent<RectTransform>();
    const Vector2 size = box ? box->sizeDelta : Vector2{100.0f, 100.0f};
    const Vector2 pivot = box ? box->pivot : Vector2{0.5f, 0.5f};
    const Vector3 scale = transform().lossyScale();
    const float ppu = camera->pixelsPerUnit();
    const Vector2 perUnit{ppu * scale.x, ppu * scale.y};
    const Vector3 at = camera->WorldToScreenPoint(transform().position());
    const float w = size.x * perUnit.x;
    const float h = size.y * perUnit.y;
    return {{at.x - pivot.x * w, at.y - pivot.y * h, w, h}, perUnit};
}

} // namespace engine
