/*
 * Filters collisions by tag and gives the EnemyView found on a match a hit with zero delay; a
 * match without one is only logged.
 */
#include "game/tumbla/actors/CheckEnemyFail.h"

#include "game/tumbla/actors/EnemyView.h"

#include "engine/core/GameObject.h"
#include "engine/physics3d/Collision.h"
#include "engine/services/Log.h"

void CheckEnemyFail::OnCollisionEnter(const engine::Collision& collision)
{
    engine::GameObject* other = collision.gameObject;
    if (!other || !other->CompareTag(ENEMY_GRAVITY_TAG))
        return;
    engine::Debug::Log("enemy fail");
    if (auto* enemy = other->GetComponent<EnemyView>())
        enemy->OnHit(0.0f);
}
