/*
 * Keeps a list of registered canvases and turns it into one ordered walk over their graphics.
 * Drawing and hit testing both go through ForEachGraphic, so the graphic painted last is also the
 * one the pointer finds. Walk hands placement and opacity down from parent to child.
 */
#include "engine/ui/CanvasSystem.h"

#include "engine/core/Runtime.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

#include <algorithm>

namespace engine {

CanvasSystem::CanvasSystem()
{
    Runtime::Current().GetOrAddSystem<RenderSystem>().AddOverlay(*this);
}

void CanvasSystem::Add(Canvas& canvas)
{
    // Adding a canvas twice keeps its first place, which decides ties in sortingOrder.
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
    // The sort must be stable: canvases with equal sortingOrder stay in the order they were added.
    std::stable_sort(roots.begin(), roots.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    return roots;
}

// Parents are visited before their children, so children paint over them. For the root, `parent`
// is already its own placement and must not be applied again. Nested groups of 0.5 and 0.5 pass
// 0.25 down.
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
    // Later graphics lie on top, so each match replaces the one before. Opacity is ignored here.
    ForEachGraphic([&](Graphic& g, const RectTransform::Placement& box, float) {
        if (g.raycastTarget && box.rect.Contains(screenPoint) && CanvasGroup::BlocksRaycasts(g.gameObject()))
            hit = &g.gameObject();
    });
    return hit;
}

} // namespace engine
