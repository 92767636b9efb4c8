/*
 * Tells whether anything a canvas raycast depends on has changed since the last call, so that the
 * caller can keep its old answer. Update is the entry. Plan walks the canvases and writes a
 * "shape", a list of addresses standing for the hierarchy, along with the sources whose values
 * matter; LookAt then compares those values with the ones recorded before. The costly walk is
 * repeated only when the tree version, the canvas list or a graphic's raycastTarget changes.
 */
#include "engine/ui/RaycastInputs.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <bit>

namespace engine {

namespace {
template <size_t N> using Words = std::array<std::uint32_t, N>;

// Comparing bits rather than floats makes a NaN equal to itself, so it does not report a change
// forever. Zero and minus zero differ, which costs one extra raycast at most.
std::uint32_t Bits(float f)
{
    return std::bit_cast<std::uint32_t>(f);
}

Words<8> ValuesOf(const Canvas& canvas)
{
    // The mode is part of both results, so switching it counts as a change; the overlay form is
    // padded with zeros to the same length.
    const auto order = static_cast<std::uint32_t>(canvas.sortingOrder);
    const auto mode = static_cast<std::uint32_t>(canvas.renderMode);
    if (canvas.renderMode == RenderMode::ScreenSpaceOverlay) {
        // The whole screen, scaled from these and the screen's size.
        const Vector2 reference = canvas.referenceResolution;
        return {order, mode, Bits(reference.x), Bits(reference.y), Bits(canvas.matchWidthOrHeight), 0, 0, 0};
    }
    // A world-space canvas's box covers its place and the camera.
    const RectTransform::Placement root = canvas.RootPlacement();
    return {order,
            mode,
            Bits(root.rect.x),
            Bits(root.rect.y),
            Bits(root.rect.width),
            Bits(root.rect.height),
            Bits(root.scale.x),
            Bits(root.scale.y)};
}
Words<10> ValuesOf(const RectTransform& rt)
{
    return {Bits(rt.anchorMin.x), Bits(rt.anchorMin.y), Bits(rt.anchorMax.x),        Bits(rt.anchorMax.y),
            Bits(rt.pivot.x),     Bits(rt.pivot.y),     Bits(rt.anchoredPosition.x), Bits(rt.anchoredPosition.y),
            Bits(rt.sizeDelta.x), Bits(rt.sizeDelta.y)};
}
Words<2> ValuesOf(const Transform& t)
{
    const Vector3 k = t.localScale();
    return {Bits(k.x), Bits(k.y)};
}
Words<1> ValuesOf(const CanvasGroup& group)
{
    // Opacity and interactable are left out because the raycast does not read them.
    return {group.blocksRaycasts};
}
Words<1> ValuesOf(const Graphic& graphic)
{
    return {graphic.raycastTarget};
}

// Reads every source again; true when any value differs from the last.
template <typename List> bool LookAt(List& list)
{
    bool changed = false;
    for (auto& item : list) {
        const auto now = ValuesOf(*item.source);
        // No early exit: each item must record its present value, or a later call would report the
        // same change again.
        changed |= now != item.last;
        item.last = now;
    }
    return changed;
}

std::uintptr_t Word(const void* p)
{
    return reinterpret_cast<std::uintptr_t>(p);
}
} // namespace

void RaycastInputs::Parts::Clear()
{
    shape.clear();
    roots.clear();
    boxes.clear();
    scales.clear();
    groups.clear();
    graphics.clear();
}

RaycastInputs::Part RaycastInputs::PartOf(const Component& component)
{
    // The result is remembered per concrete type, so the casts run once for a type and later
    // components need only a short search. Should one type have two type_info objects, it merely
    // gets a second entry.
    const std::type_info* type = &typeid(component);
    for (const auto& [known, part] : mPartOfType)
        if (known == type)
            return part;
    Part part = Part::Other;
    if (dynamic_cast<const RectTransform*>(&component))
        part = Part::Box;
    else if (dynamic_cast<const CanvasGroup*>(&component))
        part = Part::Group;
    else if (dynamic_cast<const Graphic*>(&component))
        part = Part::Graphic;
    mPartOfType.emplace_back(type, part);
    return part;
}

// Used for objects above a root canvas. Only their groups matter: BlocksRaycasts climbs past the
// canvas, while the walk that places boxes starts at it.
void RaycastInputs::PlanGroups(const GameObject& object)
{
    for (const auto& c : object.components()) {
        if (PartOf(*c) == Part::Group) {
            mPlanned.shape.push_back(Word(c.get()));
            mPlanned.groups.push_back({static_cast<const CanvasGroup*>(c.get())});
        }
    }
}

// Adds a branch to the plan and returns whether it holds an enabled raycast target. Branches
// without one are taken out again, so changes inside them cause no raycast.
bool RaycastInputs::PlanBranch(const GameObject& object)
{
    if (!object.activeInHierarchy())
        return false;
    Parts& p = mPlanned;
    // The lengths on entry are the marks to cut back to if the branch proves empty. Graphics have
    // no mark because they stay listed.
    const size_t shape = p.shape.size(), boxes = p.boxes.size(), scales = p.scales.size(), groups = p.groups.size();
    bool live = false;
    p.shape.push_back(Word(&object));
    p.scales.push_back({&object.transform()});
    for (const auto& c : object.components()) {
        switch (PartOf(*c)) {
        case Part::Box:
            p.shape.push_back(Word(c.get()));
            p.boxes.push_back({static_cast<const RectTransform*>(c.get())});
            break;
        case Part::Group:
            p.shape.push_back(Word(c.get()));
            p.groups.push_back({static_cast<const CanvasGroup*>(c.get())});
            break;
        case Part::Graphic:
            if (c->isActiveAndEnabled()) {
                const auto* graphic = static_cast<const Graphic*>(c.get());
                // Listed even when it does not catch the pointer, so that Update notices when
                // raycastTarget is switched on later.
                p.graphics.push_back({graphic});
                if (graphic->raycastTarget) {
                    p.shape.push_back(Word(graphic));
                    live = true;
                }
            }
            break;
        case Part::Other:
            break;
        }
    }
    for (const Transform* child : object.transform().children())
        live = PlanBranch(child->gameObject()) || live;
    if (!live) {
        p.shape.resize(shape);
        p.boxes.resize(boxes);
        p.scales.resize(scales);
        p.groups.resize(groups);
        return false;
    }
    // Component words aside, A holding B holding C gives A B C 0 0 0, while A holding both gives A
    // B 0 C 0 0.
    p.shape.push_back(0); // closes the branch, so the same objects nested otherwise differ
    return true;
}

void RaycastInputs::Plan(const CanvasSystem& canvases)
{
    mPlanned.Clear();
    for (const Canvas* canvas : canvases.canvases()) {
        mPlanned.shape.push_back(Word(canvas));
        // Other canvases add only their address and this flag, so one that becomes a root alters
        // the shape.
        mPlanned.shape.push_back(canvas->isRootCanvas());
        if (!canvas->isRootCanvas())
            continue;
        mPlanned.roots.push_back({canvas});
        for (const Transform* t = canvas->transform().parent(); t; t = t->parent())
            PlanGroups(t->gameObject());
        PlanBranch(canvas->gameObject());
    }
}

bool RaycastInputs::Replan(const CanvasSystem& canvases)
{
    Plan(canvases);
    if (mPlanned.shape != mParts.shape) {
        // Swapping adopts the new plan and leaves the old vectors' storage for the next one. The
        // entries are new, so the two looks below only record values; their results are not
        // needed.
        std::swap(mParts, mPlanned);
        LookAt(mParts.graphics);
        LookAtValues();
        return true;
    }
    // The same parts in the same order keep their last values, to be compared as before. Graphics
    // that do not catch the pointer may have come or gone; they cannot change the answer.
    mParts.graphics.swap(mPlanned.graphics);
    // Fills in values for the freshly listed graphics, so the next look does not take them for
    // changes. A switched raycastTarget would already have shown in the shape.
    LookAt(mParts.graphics);
    return false;
}

bool RaycastInputs::LookAtValues()
{
    const Words<2> screen{static_cast<std::uint32_t>(Screen::width()), static_cast<std::uint32_t>(Screen::height())};
    bool changed = screen != mScreen;
    mScreen = screen;
    // Written with |= so that all the lists are read and recorded, whatever the earlier ones
    // found.
    changed |= LookAt(mParts.roots);
    changed |= LookAt(mParts.boxes);
    changed |= LookAt(mParts.scales);
    changed |= LookAt(mParts.groups);
    return changed;
}

bool RaycastInputs::Update(const CanvasSystem& canvases)
{
    bool changed = !mLooked;
    mLooked = true;
    const std::uint64_t treeVersion = Runtime::Current().TreeVersion();
    // This has to come before any look at values: the lists hold plain pointers, and after a
    // change in the tree some may point to destroyed objects.
    if (treeVersion != mTreeVersion || canvases.canvases() != mCanvases) {
        mTreeVersion = treeVersion;
        mCanvases = canvases.canvases();
        changed |= Replan(canvases);
    }
    // A graphic that starts or stops catching the pointer changes which branches can be hit.
    if (LookAt(mParts.graphics)) {
        changed = true;
        // The shape holds only catching graphics, so a switched one may bring a whole branch in or
        // drop it.
        Replan(canvases);
    }
    // LookAtValues stands first so that the || cannot skip it; the values must be recorded even
    // when a change is already known.
    return LookAtValues() || changed;
}

} // namespace engine
