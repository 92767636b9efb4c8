/*
 * Climbs from an object through its parents and folds the canvas groups met on the way into one
 * opacity or one yes-or-no answer.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/core/GameObject.h"
#include "engine/math/Mathf.h"

namespace engine {

float CanvasGroup::EffectiveAlpha(const GameObject& object)
{
    float a = 1.0f;
    for (const Transform* t = &object.transform(); t; t = t->parent())
        for (auto* g : t->gameObject().GetComponents<CanvasGroup>())
            a *= Mathf::Clamp01(g->alpha);
    return a;
}

bool CanvasGroup::BlocksRaycasts(const GameObject& object)
{
    // A single group that lets clicks through decides it; with no groups at all the object blocks.
    for (const Transform* t = &object.transform(); t; t = t->parent())
        for (auto* g : t->gameObject().GetComponents<CanvasGroup>())
            if (!g->blocksRaycasts)
                return false;
    return true;
}

} // namespace engine
