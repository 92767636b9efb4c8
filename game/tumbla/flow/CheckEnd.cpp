/*
 * Hands the first touch by a dot to GameManager::OnEnd, which picks the result from the enemies
 * left.
 */
#include "game/tumbla/flow/CheckEnd.h"

#include "game/tumbla/flow/GameManager.h"

#include "engine/core/GameObject.h"
#include "engine/physics3d/Collider.h"

void CheckEnd::OnTriggerEnter(engine::Collider& other)
{
    if (mEntered || !other.gameObject().CompareTag("Dot"))
        return;
    mEntered = true;
    if (Tumbla::GameManager* manager = Tumbla::GameManager::Instance)
        manager->OnEnd();
}
