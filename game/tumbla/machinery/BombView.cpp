#include "game/tumbla/machinery/BombView.h"

#include "game/tumbla/flow/GameManager.h"

void BombView::Start()
{
    if (Tumbla::GameManager* manager = Tumbla::GameManager::Instance)
        manager->AddBomb(this);
}
