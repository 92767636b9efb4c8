#pragma once

#include "engine/core/RuntimeSystem.h"
#include "engine/render/Painter.h"

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace engine {

class Camera;
class Renderer;
class RenderOverlay;
class SpriteMask;

// Draws the frame: every enabled camera in ascending depth, each drawing the renderers its
// culling mask admits, then the overlays (the user interface). Runs in the render phase, after
// every destroy of the frame, into an offscreen painter of Screen::width() × Screen::height();
// the window presents that same picture. Screenshots are taken from it after drawing.
class RenderSystem final : public RuntimeSystem
{
public:
    RenderSystem();
    ~RenderSystem() override;

    void OnRender() override;

    void Add(Camera& camera);
    void Remove(Camera& camera);
    void Add(Renderer& renderer);
    void Remove(Renderer& renderer);
    void Add(SpriteMask& mask);
    void Remove(SpriteMask& mask);
    void AddOverlay(RenderOverlay& overlay);
    void RemoveOverlay(RenderOverlay& overlay);

    // Enabled cameras in the order they were enabled.
    const std::vector<Camera*>& cameras() const { return mCameras; }
    const std::vector<SpriteMask*>& masks() const { return mMasks; }
    size_t rendererCount() const { return mRenderers.size(); }

    // The picture of the last frame (created, black, on first use, and again when the screen
    // changes size): a CpuPainter unless a painter maker is set.
    Painter& painter();
    using PainterMaker = std::function<std::unique_ptr<Painter>(int width, int height)>;
    // Where new painters come from (the window's SDL back end); null: the CPU painter.
    void SetPainterMaker(PainterMaker maker) { mPainterMaker = std::move(maker); }
    // Draws into `painter` from now on (until the screen changes size).
    void UsePainter(std::unique_ptr<Painter> painter) { mPainter = std::move(painter); }
    // Writes the last drawn frame now. False (logged) when it cannot be written.
    bool SaveScreenshot(const std::string& path);
    // Writes the frame being built once it is drawn (the game's ScreenCapture call).
    void CaptureAtEndOfFrame(const std::string& path);
    // After drawing each of these frame numbers (Time::frameCount), writes
    // <folder>/frame_<number>.png.
    void SetFrameCaptures(std::set<int> frames, std::string folder);

    int renderedFrames() const { return mRenderedFrames; }

    // Headless runs draw only the frames someone looks at (captures, chosen frames, a
    // screenshot); the window draws every frame.
    void SetDrawOnDemand(bool onDemand) { mDrawOnDemand = onDemand; }

private:
    void Draw();
    void DrawCamera(Camera& camera);
    void DrawMasked(Renderer& renderer, const struct RenderView& view);
    void WriteCaptures();

    // One renderer a camera draws, with the keys it is sorted by.
    struct DrawEntry
    {
        Renderer* renderer;
        int layer;
        float distance;
        int id;
    };

    std::unique_ptr<Painter> mPainter;
    PainterMaker mPainterMaker;
    std::vector<Camera*> mCameras;
    std::vector<Renderer*> mRenderers;
    std::vector<SpriteMask*> mMasks;
    std::vector<RenderOverlay*> mOverlays;
    // Reused each frame so drawing allocates nothing once the scene has settled.
    std::vector<Camera*> mCameraOrder;
    std::vector<RenderOverlay*> mOverlayOrder;
    std::vector<DrawEntry> mDrawEntries;
    std::vector<std::string> mPendingCaptures;
    std::set<int> mCaptureFrames;
    std::string mCaptureFolder;
    int mRenderedFrames = 0;
    bool mDrawOnDemand = false;
    bool mPictureStale = false;
};

} // namespace engine
