/*
 * Registers the bomb with the game manager on start, if there is one.
 */
#include "game/tumbla/BombView.h"

#include "game/tumbla/GameManager.h"

void BombView::Start()
{
    if (Tumbla::GameManager* manager = Tumbla::GameManager::Instance)
        manager->AddBomb(this);
}
