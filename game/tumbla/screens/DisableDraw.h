#pragma once

#include "engine/core/MonoBehaviour.h"
#include "engine/ui/PointerHandlers.h"

// Marks a collider of a level where the pointer passes without effect; its handlers do nothing.
class DisableDraw final : public engine::MonoBehaviour,
                          public engine::IPointerEnterHandler,
                          public engine::IPointerExitHandler
{
public:
    bool cacheCanPlay = false;

protected:
    void OnPointerEnter(const engine::PointerEventData&) override {}
    void OnPointerExit(const engine::PointerEventData&) override {}
};
