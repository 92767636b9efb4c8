#pragma once

#include "engine/core/Ref.h"
#include "engine/ui/Button.h"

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
