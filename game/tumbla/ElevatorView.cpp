/*
 * Registers the elevator as an active item on start, if a manager exists.
 */
#include "game/tumbla/ElevatorView.h"

#include "game/tumbla/GameManager.h"

void ElevatorView::Start()
{
    if (Tumbla::GameManager* manager = Tumbla::GameManager::Instance)
        manager->AddActiveItem(this);
}
