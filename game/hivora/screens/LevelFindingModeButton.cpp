/*
 * Fills a slot with its level name, lock state and tick; selecting it only plays the click.
 */
#include "game/hivora/screens/LevelFindingModeButton.h"

#include "game/hivora/screens/LevelFindingModeSelect.h"
#include "game/hivora/screens/ScreenClicks.h"

#include "engine/core/GameObject.h"

#include <string>

void LevelFindingModeButton::Init(LevelFindingModeSelect* owner, int index, bool isUnlock, bool isPass)
{
    levelSelect = owner;
    Show(index, isUnlock, "LV" + std::to_string(index + 1));
    // Passed and unlocked come from separate saved values, so both are required and a locked level
    // shows no tick.
    if (tick)
        tick->SetActive(isUnlock && isPass);
}

void LevelFindingModeButton::SelectedLevel()
{
    ButtonClickSound();
}
