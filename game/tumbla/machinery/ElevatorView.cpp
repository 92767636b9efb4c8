#include "game/tumbla/machinery/ElevatorView.h"

#include "game/tumbla/flow/GameManager.h"

void ElevatorView::Start()
{
    if (Tumbla::GameManager* manager = Tumbla::GameManager::Instance)
        manager->AddActiveItem(this);
}
