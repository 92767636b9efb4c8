#pragma once

#include "game/hivora/actors/LevelController.h"

#include "engine/core/Ref.h"

// Calls `method` on `self` when the level's wall is finished, unless `self` is gone by then.
// Returns false (nothing subscribed) when the prop has no level.
template <typename T> bool CallOnDrawComplete(LevelController* level, T& self, void (T::*method)())
{
    if (!level)
        return false;
    level->SubscribeDrawComplete([ref = engine::Ref<T>(&self), method] {
        if (T* prop = ref.Get())
            (prop->*method)();
    });
    return true;
}
