#pragma once

#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine {

// Calls onClick when pressed and released on it while interactable.
class Button final : public Selectable, public IPointerClickHandler
{
public:
    UiEvent<> onClick;

protected:
    void OnPointerClick(const PointerEventData& eventData) override;
};

} // namespace engine
