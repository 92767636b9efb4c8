#pragma once

#include "engine/core/RuntimeSystem.h"
#include "engine/render/RenderOverlay.h"
#include "engine/ui/RectTransform.h"

#include <cstdint>
#include <functional>
#include <typeinfo>
#include <utility>
#include <vector>

namespace engine {

class Canvas;
class Component;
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

    // The top-most raycast-target graphic's object at a screen point, or null.
    GameObject* Raycast(Vector2 screenPoint) const;
    // Brings `record` up to date with everything Raycast reads (screen size, canvases, the live
    // branches' boxes, scales, groups and graphics), in place and without allocating once it has
    // grown; true when it changed. Two equal records give the same answer at every point, so a
    // caller can keep its last answer while its record stays the same.
    bool UpdateRaycastInputs(std::vector<std::uint64_t>& record) const;

    // Visits every active graphic in drawing order with its box and group opacity.
    using Visitor = std::function<void(Graphic&, const RectTransform::Placement&, float alpha)>;
    void ForEachGraphic(const Visitor& visit) const;

private:
    std::vector<Canvas*> SortedCanvases() const;
    void Walk(GameObject& object, const RectTransform::Placement& parent, float alpha, bool isRoot,
              const Visitor& visit) const;
    // What a component is to the raycast, found once per type: dynamic casts cost more than
    // the whole record, which runs every frame.
    enum class Part { Other, Box, Group, Graphic };
    Part PartOf(const Component& component) const;

    // How UpdateRaycastInputs writes its record: the canvases' trees as fixed words (which
    // objects, graphics and groups, in which order) and reads of the values that can change
    // without the tree changing shape (boxes, scales, switches). Planned again only when the
    // object tree or the canvases change; branches without a live graphic are left out, as
    // nothing in them can be hit.
    struct RecordStep
    {
        enum class Kind { Word, Root, Box, Scale, Group, Graphic } kind;
        std::uint64_t word = 0; // a Word's value
        const void* source = nullptr;
    };
    static size_t WordsOf(RecordStep::Kind kind);
    void PlanRecord() const;
    void PlanGroups(const GameObject& object) const;
    bool PlanBranch(const GameObject& object) const;

    mutable std::vector<RecordStep> mPlan;
    mutable std::uint64_t mPlanTreeVersion = 0;
    mutable std::vector<Canvas*> mPlanCanvases;
    mutable size_t mPlanWords = 0;
    mutable std::vector<std::uint64_t> mRecordNow; // written each frame, then kept if it differs
    std::vector<Canvas*> mCanvases;
    mutable std::vector<std::pair<const std::type_info*, Part>> mPartOfType;
};

} // namespace engine
