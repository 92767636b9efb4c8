/*
 * Publishes the live level settings through Instance and withdraws them on destruction.
 */
#include "game/tumbla/flow/LevelInfo.h"

void LevelInfo::Awake()
{
    Instance = this;
}

void LevelInfo::OnDestroy()
{
    // Clears only its own registration, so a later LevelInfo stays published.
    if (Instance.Get() == this)
        Instance = nullptr;
}
