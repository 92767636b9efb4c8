/*
 * Plays the shared button sound, or stays silent when no SoundManager exists.
 */
#include "game/tumbla/screens/UiClick.h"

#include "game/core/SoundManager.h"

void PlayUiClick()
{
    if (SoundManager* sound = SoundManager::Instance.Get())
        sound->Play("UI");
}
