#pragma once

namespace engine {

class Painter;
class RenderSystem;

// Something drawn over every camera's picture (the user interface's canvases). Overlays draw
// in ascending overlayOrder(), after all cameras. Either side may be destroyed first: the
// overlay leaves its render system, and a render system going away forgets its overlays.
class RenderOverlay
{
public:
    RenderOverlay() = default;
    RenderOverlay(const RenderOverlay&) = delete;
    RenderOverlay& operator=(const RenderOverlay&) = delete;
    virtual ~RenderOverlay();

    virtual int overlayOrder() const { return 0; }
    virtual void DrawOverlay(Painter& painter) = 0;

private:
    friend class RenderSystem;
    RenderSystem* mHost = nullptr;
};

} // namespace engine
