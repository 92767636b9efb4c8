/*
 * Keeps lists of raw pointers to cameras, renderers, masks and overlays that others own, and turns
 * them into one picture per drawn frame. OnRender decides whether the frame is drawn at all; Draw
 * then clears, runs each camera in turn, lets the overlays paint on top and finishes the painter,
 * after which WriteCaptures saves what was asked for. A skipped frame only marks the picture
 * stale, and SaveScreenshot makes up for that by drawing first. Masking is done with rectangles
 * alone: the screen is cut into disjoint clip regions and the renderer is drawn once in each.
 */
#include "engine/render/RenderSystem.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/CpuPainter.h"
#include "engine/render/RenderOverlay.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/render/SpriteMask.h"
#include "engine/services/Log.h"

#include <algorithm>
#include <optional>

namespace engine {

namespace {
// Adding twice leaves one entry in its first position, so nothing is drawn twice and registration
// order survives as the tie-breaker for cameras and overlays.
template <typename T> void AddOnce(std::vector<T*>& list, T& item)
{
    if (std::find(list.begin(), list.end(), &item) == list.end())
        list.push_back(&item);
}
template <typename T> void RemoveFrom(std::vector<T*>& list, T& item)
{
    std::erase(list, &item);
}

// `a` minus `b`: up to four disjoint rectangles.
void Subtract(const Rect& a, const Rect& b, std::vector<Rect>& out)
{
    // Example: a = {0, 0, 10, 10} and b = {2, 3, 4, 5} overlap in x 2..6, y 3..8. The pieces are
    // {0, 0, 10, 3}, {0, 8, 10, 2}, {0, 3, 2, 5} and {6, 3, 4, 5}, with area 80 = 100 - 20.
    const float x0 = std::max(a.x, b.x), x1 = std::min(a.xMax(), b.xMax());
    const float y0 = std::max(a.y, b.y), y1 = std::min(a.yMax(), b.yMax());
    // Rectangles that merely touch, or a hole of zero size, leave `a` whole.
    if (x0 >= x1 || y0 >= y1) {
        out.push_back(a);
        return;
    }
    if (a.y < y0)
        out.push_back({a.x, a.y, a.width, y0 - a.y});
    if (y1 < a.yMax())
        out.push_back({a.x, y1, a.width, a.yMax() - y1});
    // The side pieces span only y0..y1, because the full-width bands above already took the
    // corners.
    if (a.x < x0)
        out.push_back({a.x, y0, x0 - a.x, y1 - y0});
    if (x1 < a.xMax())
        out.push_back({x1, y0, a.xMax() - x1, y1 - y0});
}

// Each hole cuts the pieces left by the holes before it, so disjoint input stays disjoint. With no
// holes the region comes back unchanged.
std::vector<Rect> SubtractAll(std::vector<Rect> region, const std::vector<Rect>& holes)
{
    for (const Rect& hole : holes) {
        std::vector<Rect> next;
        for (const Rect& piece : region)
            Subtract(piece, hole, next);
        region = std::move(next);
    }
    return region;
}
} // namespace

RenderOverlay::~RenderOverlay()
{
    if (mHost)
        mHost->RemoveOverlay(*this);
}

RenderSystem::RenderSystem() = default;

RenderSystem::~RenderSystem()
{
    // Clears the back pointers directly; RemoveOverlay would erase from the list this loop is
    // walking.
    for (RenderOverlay* overlay : mOverlays)
        overlay->mHost = nullptr;
}

void RenderSystem::Add(Camera& camera)
{
    AddOnce(mCameras, camera);
}
void RenderSystem::Remove(Camera& camera)
{
    RemoveFrom(mCameras, camera);
}
void RenderSystem::Add(Renderer& renderer)
{
    AddOnce(mRenderers, renderer);
}
void RenderSystem::Remove(Renderer& renderer)
{
    RemoveFrom(mRenderers, renderer);
}
void RenderSystem::Add(SpriteMask& mask)
{
    AddOnce(mMasks, mask);
}
void RenderSystem::Remove(SpriteMask& mask)
{
    RemoveFrom(mMasks, mask);
}
void RenderSystem::AddOverlay(RenderOverlay& overlay)
{
    AddOnce(mOverlays, overlay);
    overlay.mHost = this;
}

void RenderSystem::RemoveOverlay(RenderOverlay& overlay)
{
    RemoveFrom(mOverlays, overlay);
    overlay.mHost = nullptr;
}

Painter& RenderSystem::painter()
{
    // A size change discards the old painter and its picture, so a reference from an earlier call
    // must not be kept across one.
    if (!mPainter || mPainter->width() != Screen::width() || mPainter->height() != Screen::height()) {
        mPainter = mPainterMaker ? mPainterMaker(Screen::width(), Screen::height()) : nullptr;
        if (!mPainter)
            mPainter = std::make_unique<CpuPainter>(Screen::width(), Screen::height());
        mPainter->Clear(Color::black());
    }
    return *mPainter;
}

void RenderSystem::OnRender()
{
    const bool wanted = !mPendingCaptures.empty() || mCaptureFrames.count(Time::frameCount) > 0;
    if (mDrawOnDemand && !wanted) {
        // Tells SaveScreenshot that the painter still holds an older frame.
        mPictureStale = true;
        return;
    }
    Draw();
    WriteCaptures();
}

void RenderSystem::Draw()
{
    mPictureStale = false;
    Painter& p = painter();
    p.SetClip(std::nullopt);
    // Sorting a copy keeps mCameras in the order of enabling, which the stable sort then uses for
    // cameras of equal depth.
    mCameraOrder = mCameras;
    std::stable_sort(mCameraOrder.begin(), mCameraOrder.end(),
                     [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    // The first camera's own clear covers the whole picture; clearing to black first would
    // only paint every pixel twice.
    if (mCameraOrder.empty() || mCameraOrder.front()->clearFlags != CameraClearFlags::SolidColor)
        p.Clear(Color::black());
    for (Camera* camera : mCameraOrder)
        DrawCamera(*camera);

    mOverlayOrder = mOverlays;
    std::stable_sort(mOverlayOrder.begin(), mOverlayOrder.end(), [](const RenderOverlay* a, const RenderOverlay* b) {
        return a->overlayOrder() < b->overlayOrder();
    });
    for (RenderOverlay* overlay : mOverlayOrder)
        overlay->DrawOverlay(p);
    p.SetClip(std::nullopt);
    p.Finish();
    // Counts drawn pictures: frames skipped on demand do not advance it, while a draw made for a
    // screenshot does.
    ++mRenderedFrames;
    // Prepared pictures unused for a second are freed; labels that change often would
    // otherwise pile up.
    if (mRenderedFrames % 60 == 0)
        p.SweepTextures();
}

void RenderSystem::DrawCamera(Camera& camera)
{
    Painter& p = painter();
    if (camera.clearFlags == CameraClearFlags::SolidColor)
        p.Clear(camera.backgroundColor);

    const float eyeZ = camera.transform().position().z;
    std::vector<DrawEntry>& entries = mDrawEntries;
    entries.clear();
    for (Renderer* r : mRenderers) {
        const int layerBit = r->gameObject().layer;
        // A layer outside 0..31 has no bit in the mask, so such a renderer is drawn by every
        // camera.
        if (layerBit >= 0 && layerBit < 32 && (camera.cullingMask & (1 << layerBit)) == 0)
            continue;
        entries.push_back({r, r->sortingLayerID(), r->transform().position().z - eyeZ, r->GetInstanceID()});
    }
    // Later entries paint over earlier ones. Within a layer and sorting order the farther goes
    // first: with the eye at z -10, objects at z 5 and 0 have distances 15 and 10, so the one at 5
    // is drawn beneath. The id settles ties, since std::sort is not stable and equal entries could
    // otherwise swap between frames.
    std::sort(entries.begin(), entries.end(), [](const DrawEntry& a, const DrawEntry& b) {
        if (a.layer != b.layer)
            return a.layer < b.layer;
        if (a.renderer->sortingOrder != b.renderer->sortingOrder)
            return a.renderer->sortingOrder < b.renderer->sortingOrder;
        if (a.distance != b.distance)
            return a.distance > b.distance;
        return a.id < b.id;
    });

    const RenderView view{p, camera, camera.pixelsPerUnit()};
    for (const DrawEntry& e : entries) {
        if (e.renderer->maskInteraction == SpriteMaskInteraction::None)
            e.renderer->Render(view);
        else
            DrawMasked(*e.renderer, view);
    }
}

// Without any masks, VisibleOutsideMask draws over the whole screen and the other interaction
// draws nothing.
void RenderSystem::DrawMasked(Renderer& renderer, const RenderView& view)
{
    std::vector<Rect> holes;
    for (const SpriteMask* mask : mMasks) {
        const Rect w = mask->WorldBounds();
        const Vector2 lo = view.ToScreen(Vector3{w.x, w.y, 0.0f});
        const Vector2 hi = view.ToScreen(Vector3{w.xMax(), w.yMax(), 0.0f});
        holes.push_back({lo.x, lo.y, hi.x - lo.x, hi.y - lo.y});
    }
    const Rect screen{0.0f, 0.0f, static_cast<float>(view.painter.width()), static_cast<float>(view.painter.height())};
    std::vector<Rect> regions;
    if (renderer.maskInteraction == SpriteMaskInteraction::VisibleOutsideMask) {
        regions = SubtractAll({screen}, holes);
    } else {
        // Overlapping masks must not draw the renderer twice: each mask adds only what the
        // earlier ones did not cover.
        for (size_t i = 0; i < holes.size(); ++i) {
            // Example: masks spanning x 0..10 and 5..15 at the same height give regions 0..10 and
            // 10..15.
            auto piece =
                SubtractAll({holes[i]}, std::vector<Rect>(holes.begin(), holes.begin() + static_cast<long>(i)));
            regions.insert(regions.end(), piece.begin(), piece.end());
        }
    }
    for (const Rect& region : regions) {
        view.painter.SetClip(region);
        renderer.Render(view);
    }
    // Lifts the clip so that the next renderer is not confined to the last region.
    view.painter.SetClip(std::nullopt);
}

bool RenderSystem::SaveScreenshot(const std::string& path)
{
    if (mPictureStale)
        Draw();
    if (!painter().SavePng(path))
        return false;
    Debug::Logf("Screenshot saved: {}", path);
    return true;
}

void RenderSystem::CaptureAtEndOfFrame(const std::string& path)
{
    mPendingCaptures.push_back(path);
}

void RenderSystem::SetFrameCaptures(std::set<int> frames, std::string folder)
{
    mCaptureFrames = std::move(frames);
    mCaptureFolder = std::move(folder);
}

void RenderSystem::WriteCaptures()
{
    for (const auto& path : mPendingCaptures)
        SaveScreenshot(path);
    mPendingCaptures.clear();
    // Erasing the number as it is matched means each requested frame is written at most once;
    // frame 120 with folder "shots" gives shots/frame_120.png.
    if (mCaptureFrames.erase(Time::frameCount) > 0)
        SaveScreenshot(mCaptureFolder + "/frame_" + std::to_string(Time::frameCount) + ".png");
}

} // namespace engine
