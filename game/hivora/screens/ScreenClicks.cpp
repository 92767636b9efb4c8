/*
 * Plays the button click through SoundController::Instance, when there is one.
 */
#include "game/hivora/screens/ScreenClicks.h"

#include "game/hivora/screens/SoundController.h"

void ButtonClickSound()
{
    if (SoundController* sound = SoundController::Instance.Get())
        sound->SoundButtonClick();
}
