#pragma once

#include "engine/core/MonoBehaviour.h"

// A kill surface in a Tumbla level: a falling enemy (tagged "EnemyGravity") that lands on it
// breaks at once.
class CheckEnemyFail final : public engine::MonoBehaviour
{
public:
    static constexpr const char* ENEMY_GRAVITY_TAG = "EnemyGravity";

protected:
    void OnCollisionEnter(const engine::Collision& collision) override;
};
