/*
 * Sets the manager's rest test to 2, off, if one exists.
 */
#include "game/tumbla/flow/NoCheckVelocity.h"

#include "game/tumbla/flow/GameManager.h"

void NoCheckVelocity::Start()
{
    if (Tumbla::GameManager* manager = Tumbla::GameManager::Instance)
        manager->SetCheckVelocity(2);
}
