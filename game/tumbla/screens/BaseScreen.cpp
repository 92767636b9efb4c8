/*
 * Shows and hides a whole screen by switching its game object.
 */
#include "game/tumbla/screens/BaseScreen.h"

#include "engine/core/GameObject.h"

void BaseScreen::Show()
{
    gameObject().SetActive(true);
}

void BaseScreen::Hide()
{
    gameObject().SetActive(false);
}
