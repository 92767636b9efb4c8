/*
 * Stops sound effects each time the component is enabled.
 */
#include "game/hivora/screens/BonusUIManager.h"

#include "game/hivora/screens/SoundController.h"

void BonusUIManager::OnEnable()
{
    SoundController::StopSoundEffect();
}
