#pragma once

#include "engine/core/MonoBehaviour.h"
#include "engine/ui/PointerHandlers.h"

// On a control that must not start a stroke: while the pointer is over it no drawing begins
// (CONFIG::isOverUI false). When the control goes away under the finger (hidden, destroyed)
// drawing is allowed again, as if the pointer had left it.
class CheckPointer final : public engine::MonoBehaviour,
                           public engine::IPointerEnterHandler,
                           public engine::IPointerExitHandler
{
public:
    bool IsPointerInside() const { return mInside; }

protected:
    void OnPointerEnter(const engine::PointerEventData& eventData) override;
    void OnPointerExit(const engine::PointerEventData& eventData) override;
    void OnDisable() override;

private:
    bool mInside = false;
};
