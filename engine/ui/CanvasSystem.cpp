#include "engine/ui/CanvasSystem.h"

#include "engine/core/Runtime.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

#include <algorithm>
#include <bit>
#include <typeinfo>

namespace engine {

namespace {
void Put(std::uint64_t*& out, std::uint64_t word)
{
    *out++ = word;
}
void Put(std::uint64_t*& out, float f)
{
    *out++ = std::bit_cast<std::uint32_t>(f);
}
void Put(std::uint64_t*& out, Vector2 v)
{
    Put(out, v.x);
    Put(out, v.y);
}

// Words each step of the plan writes.
constexpr size_t kRootWords = 8;
constexpr size_t kBoxWords = 10;
constexpr size_t kScaleWords = 2;
constexpr size_t kGraphicWords = 2;
} // namespace

CanvasSystem::CanvasSystem()
{
    Runtime::Current().GetOrAddSystem<RenderSystem>().AddOverlay(*this);
}

void CanvasSystem::Add(Canvas& canvas)
{
    if (std::find(mCanvases.begin(), mCanvases.end(), &canvas) == mCanvases.end())
        mCanvases.push_back(&canvas);
}

void CanvasSystem::Remove(Canvas& canvas)
{
    std::erase(mCanvases, &canvas);
}

std::vector<Canvas*> CanvasSystem::SortedCanvases() const
{
    std::vector<Canvas*> roots;
    for (Canvas* c : mCanvases)
        if (c->isRootCanvas())
            roots.push_back(c);
    std::stable_sort(roots.begin(), roots.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    return roots;
}

void CanvasSystem::Walk(GameObject& object, const RectTransform::Placement& parent, float alpha, bool isRoot,
                        const Visitor& visit) const
{
    if (!object.activeInHierarchy())
        return;
    RectTransform::Placement here = parent;
    if (!isRoot)
        if (auto* rt = object.GetComponent<RectTransform>())
            here = rt->Place(parent);
    for (auto* group : object.GetComponents<CanvasGroup>())
        alpha *= Mathf::Clamp01(group->alpha);
    for (auto* graphic : object.GetComponents<Graphic>())
        if (graphic->isActiveAndEnabled())
            visit(*graphic, here, alpha);
    for (Transform* child : object.transform().children())
        Walk(child->gameObject(), here, alpha, false, visit);
}

void CanvasSystem::ForEachGraphic(const Visitor& visit) const
{
    for (Canvas* canvas : SortedCanvases())
        Walk(canvas->gameObject(), canvas->RootPlacement(), 1.0f, true, visit);
}

void CanvasSystem::DrawOverlay(Painter& painter)
{
    ForEachGraphic([&painter](Graphic& g, const RectTransform::Placement& box, float alpha) {
        if (alpha > 0.0f)
            g.Draw(painter, box, alpha);
    });
}

GameObject* CanvasSystem::Raycast(Vector2 screenPoint) const
{
    GameObject* hit = nullptr;
    ForEachGraphic([&](Graphic& g, const RectTransform::Placement& box, float) {
        if (g.raycastTarget && box.rect.Contains(screenPoint) && CanvasGroup::BlocksRaycasts(g.gameObject()))
            hit = &g.gameObject();
    });
    return hit;
}

CanvasSystem::Part CanvasSystem::PartOf(const Component& component) const
{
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

size_t CanvasSystem::WordsOf(RecordStep::Kind kind)
{
    switch (kind) {
    case RecordStep::Kind::Root:
        return kRootWords;
    case RecordStep::Kind::Box:
        return kBoxWords;
    case RecordStep::Kind::Scale:
        return kScaleWords;
    case RecordStep::Kind::Graphic:
        return kGraphicWords;
    case RecordStep::Kind::Word:
    case RecordStep::Kind::Group:
        break;
    }
    return 1;
}

void CanvasSystem::PlanGroups(const GameObject& object) const
{
    for (const auto& c : object.components())
        if (PartOf(*c) == Part::Group)
            mPlan.push_back({RecordStep::Kind::Group, 0, c.get()});
}

bool CanvasSystem::PlanBranch(const GameObject& object) const
{
    if (!object.activeInHierarchy())
        return false;
    const size_t start = mPlan.size();
    bool live = false;
    mPlan.push_back({RecordStep::Kind::Word, reinterpret_cast<std::uintptr_t>(&object)});
    mPlan.push_back({RecordStep::Kind::Scale, 0, &object.transform()});
    for (const auto& c : object.components()) {
        switch (PartOf(*c)) {
        case Part::Box:
            mPlan.push_back({RecordStep::Kind::Box, 0, c.get()});
            break;
        case Part::Group:
            mPlan.push_back({RecordStep::Kind::Group, 0, c.get()});
            break;
        case Part::Graphic:
            if (c->isActiveAndEnabled()) {
                mPlan.push_back({RecordStep::Kind::Graphic, 0, c.get()});
                live = true;
            }
            break;
        case Part::Other:
            break;
        }
    }
    for (const Transform* child : object.transform().children())
        live = PlanBranch(child->gameObject()) || live;
    if (!live) {
        mPlan.resize(start);
        return false;
    }
    mPlan.push_back({RecordStep::Kind::Word, 0}); // closes the branch, so the same objects nested otherwise differ
    return true;
}

void CanvasSystem::PlanRecord() const
{
    mPlan.clear();
    mPlanWords = 2; // the screen's size
    for (const Canvas* canvas : mCanvases) {
        mPlan.push_back({RecordStep::Kind::Word, reinterpret_cast<std::uintptr_t>(canvas)});
        if (!canvas->isRootCanvas())
            continue;
        mPlan.push_back({RecordStep::Kind::Root, 0, canvas});
        for (const Transform* t = canvas->transform().parent(); t; t = t->parent())
            PlanGroups(t->gameObject());
        PlanBranch(canvas->gameObject());
    }
    for (const RecordStep& step : mPlan)
        mPlanWords += WordsOf(step.kind);
}

bool CanvasSystem::UpdateRaycastInputs(std::vector<std::uint64_t>& record) const
{
    const std::uint64_t treeVersion = Runtime::Current().TreeVersion();
    if (treeVersion != mPlanTreeVersion || mCanvases != mPlanCanvases) {
        PlanRecord();
        mPlanTreeVersion = treeVersion;
        mPlanCanvases = mCanvases;
    }
    mRecordNow.resize(mPlanWords);
    std::uint64_t* out = mRecordNow.data();
    Put(out, std::uint64_t{static_cast<std::uint32_t>(Screen::width())});
    Put(out, std::uint64_t{static_cast<std::uint32_t>(Screen::height())});
    for (const RecordStep& step : mPlan) {
        switch (step.kind) {
        case RecordStep::Kind::Word:
            Put(out, step.word);
            break;
        case RecordStep::Kind::Root: {
            const auto& canvas = *static_cast<const Canvas*>(step.source);
            Put(out, std::uint64_t{static_cast<std::uint32_t>(canvas.sortingOrder)});
            Put(out, std::uint64_t{static_cast<std::uint32_t>(canvas.renderMode)});
            if (canvas.renderMode == RenderMode::ScreenSpaceOverlay) {
                // The whole screen, scaled from these and the screen's size.
                Put(out, canvas.referenceResolution);
                Put(out, Vector2{canvas.matchWidthOrHeight, 0.0f});
                Put(out, Vector2{});
                break;
            }
            // A world-space canvas's box covers its place and the camera.
            const RectTransform::Placement root = canvas.RootPlacement();
            Put(out, Vector2{root.rect.x, root.rect.y});
            Put(out, Vector2{root.rect.width, root.rect.height});
            Put(out, root.scale);
            break;
        }
        case RecordStep::Kind::Box: {
            const auto& rt = *static_cast<const RectTransform*>(step.source);
            Put(out, rt.anchorMin);
            Put(out, rt.anchorMax);
            Put(out, rt.pivot);
            Put(out, rt.anchoredPosition);
            Put(out, rt.sizeDelta);
            break;
        }
        case RecordStep::Kind::Scale: {
            const Vector3 k = static_cast<const Transform*>(step.source)->localScale();
            Put(out, Vector2{k.x, k.y});
            break;
        }
        case RecordStep::Kind::Group:
            Put(out, std::uint64_t{static_cast<const CanvasGroup*>(step.source)->blocksRaycasts});
            break;
        case RecordStep::Kind::Graphic: {
            const auto& graphic = *static_cast<const Graphic*>(step.source);
            Put(out, std::uint64_t{reinterpret_cast<std::uintptr_t>(&graphic)});
            Put(out, std::uint64_t{graphic.raycastTarget});
            break;
        }
        }
    }
    if (record == mRecordNow)
        return false;
    record.swap(mRecordNow);
    return true;
}

} // namespace engine
