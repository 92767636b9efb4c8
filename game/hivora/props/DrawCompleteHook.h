#pragma once

#include "game/hivora/actors/LevelController.h"

#include "engine/core/Ref.h"

// Calls `method` on `self` when the level's wall is finished, unless `self` is gone by then.
// A prop placed without its level takes the level it sits in. Returns false (nothing
// subscribed) when there is none.
template <typename T> bool CallOnDrawComplete(engine::Ref<LevelController>& level, T& self, void (T::*method)())
{
    if (!level)
        level = self.template GetComponentInParent<LevelController>();
    if (!level)
        return false;
    level->SubscribeDrawComplete([ref = engine::Ref<T>(&self), method] {
        if (T* prop = ref.Get())
            (prop->*method)();
    });
    return true;
}
