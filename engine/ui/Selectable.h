#pragma once

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/CanvasGroupChain.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerHandlers.h"

namespace engine {

// Base of the widgets the player presses. Shows its state on targetGraphic (the Graphic on its
// own object unless set): darker while pressed, faded while not interactable.
class Selectable : public MonoBehaviour,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler
{
public:
    // Authored.
    Ref<Graphic> targetGraphic;

    bool interactable() const { return mInteractable; }
    void SetInteractable(bool value);
    // Interactable itself and not inside a canvas group that forbids it.
    bool IsInteractable() const;
    bool isPressed() const { return mPressed; }

protected:
    void OnPointerDown(const PointerEventData& eventData) override;
    void OnPointerUp(const PointerEventData& eventData) override;
    void OnPointerEnter(const PointerEventData& eventData) override;
    void OnPointerExit(const PointerEventData& eventData) override;

public:
    static constexpr Color PRESSED_TINT{0.78f, 0.78f, 0.78f, 1.0f};
    static constexpr Color DISABLED_TINT{0.78f, 0.78f, 0.78f, 0.5f};

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void ApplyState();

private:
    bool mInteractable = true;
    bool mPressed = false;
    bool mInside = false;
    mutable CanvasGroupChain mGroups;
};

} // namespace engine
