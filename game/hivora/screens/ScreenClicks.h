#pragma once

#include "engine/core/Ref.h"
#include "engine/ui/Button.h"

// What the buttons of the Hivora screens share: the click sound of the mode's sound controller
// (silent without one), and a click bound to a method for as long as its owner lives.
void ButtonClickSound();

template <typename T> void OnClick(const engine::Ref<engine::Button>& button, T& owner, void (T::*click)())
{
    if (!button)
        return;
    button->onClick.AddListener([handle = engine::Ref<T>(&owner), click] {
        if (T* target = handle.Get())
            (target->*click)();
    });
}
