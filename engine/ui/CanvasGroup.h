#pragma once

#include "engine/core/Component.h"

namespace engine {

// Fades, disables or lets clicks through a whole branch of the user interface. Groups nest:
// opacities multiply, and any group on the way that is not interactable (or does not block
// raycasts) makes everything below it so.
class CanvasGroup final : public Component
{
public:
    // Authored.
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;

    // Product of this object's and its ancestors' group opacities.
    static float EffectiveAlpha(const GameObject& object);
    static bool BlocksRaycasts(const GameObject& object);
};

} // namespace engine
