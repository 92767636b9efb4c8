/*
 * Calls SetCheckVelocity with 2 once on start, if a manager exists.
 */
#include "game/tumbla/NoCheckVelocity.h"

#include "game/tumbla/GameManager.h"

void NoCheckVelocity::Start()
{
    if (Tumbla::GameManager* manager = Tumbla::GameManager::Instance)
        manager->SetCheckVelocity(2);
}
