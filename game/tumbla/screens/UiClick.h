#pragma once

#include "engine/core/Ref.h"
#include "engine/ui/Button.h"

// What every Tumbla button does first: the click sound "UI" (silent while sound is off).
void PlayUiClick();

// Calls `click` on `owner` when `button` is clicked, for as long as `owner` lives.
template <typename T> void OnClick(const engine::Ref<engine::Button>& button, T& owner, void (T::*click)())
{
    if (!button)
        return;
    button->onClick.AddListener([handle = engine::Ref<T>(&owner), click] {
        if (T* target = handle.Get())
            (target->*click)();
    });
}
