#pragma once

#include "engine/core/MonoBehaviour.h"

// Base of the switchable machinery of a Tumbla level (elevators, wheels). An item authored off
// (isActive false) waits for the player: a press that began on the item's collider switches it
// on when it is released, wherever the release is. The game manager holds back its end-check
// timer while any registered item is still off.
class ActiveItemView : public engine::MonoBehaviour
{
public:
    // Authored: false for an item the player must tap to switch on.
    bool isActive = true;

    // Switches the item on (once): plays "UI", hides the hint, traces "item_on" {name}.
    virtual void OnActive();

protected:
    // Runs when the item first runs while it is off; the base does nothing.
    virtual void SetUnActive() {}
    // What a tap on the item does while it is off; the base switches it on.
    virtual void OnTap() { OnActive(); }

    void Start() override;
    void OnMouseDown() override;
    void OnMouseUp() override;

private:
    bool mPressed = false; // the current press began on this item
};
