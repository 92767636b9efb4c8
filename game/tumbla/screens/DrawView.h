#pragma once

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class RectTransform;
}

// A framed rectangle in a level that sizes itself to its object: the canvas moves to the scene's
// root at this object's position, the picture grows by the object's scale and the four edges
// are laid around it.
class DrawView final : public engine::MonoBehaviour
{
public:
    engine::Ref<engine::RectTransform> canvas;
    engine::Ref<engine::RectTransform> img;
    engine::Ref<engine::RectTransform> left;
    engine::Ref<engine::RectTransform> right;
    engine::Ref<engine::RectTransform> up;
    engine::Ref<engine::RectTransform> down;

protected:
    void Awake() override;
};
