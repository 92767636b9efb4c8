#pragma once

#include "engine/core/RuntimeSystem.h"
#include "engine/render/RenderOverlay.h"
#include "engine/ui/RectTransform.h"

#include <functional>
#include <vector>

namespace engine {

class Canvas;
class GameObject;
class Graphic;

// Keeps the enabled root canvases, draws them over the world (ascending sortingOrder, then the
// order they were enabled) and finds what the pointer is over.
class CanvasSystem final : public RuntimeSystem, public RenderOverlay
{
public:
    CanvasSystem();

    void Add(Canvas& canvas);
    void Remove(Canvas& canvas);
    const std::vector<Canvas*>& canvases() const { return mCanvases; }

    int overlayOrder() const override { return 100; }
    void DrawOverlay(Painter& painter) override;

    // The top-most raycast-target graphic's object at a screen point, or null. RaycastInputs
    // tells when the answer may have changed.
    GameObject* Raycast(Vector2 screenPoint) const;
    // Visits every active graphic in drawing order with its box and group opacity.
    using Visitor = std::function<void(Graphic&, const RectTransform::Placement&, float alpha)>;
    void ForEachGraphic(const Visitor& visit) const;

private:
    std::vector<Canvas*> SortedCanvases() const;
    void Walk(GameObject& object, const RectTransform::Placement& parent, float alpha, bool isRoot,
              const Visitor& visit) const;
    std::vector<Canvas*> mCanvases;
};

} // namespace engine
