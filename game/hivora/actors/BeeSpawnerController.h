#pragma once

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

#include <vector>

namespace engine {
class CapsuleCollider2D;
class GameObject;
class SpriteMask;
class Transform;
} // namespace engine

class LevelController;
class Player;

// A hive. Spawn releases `count` bees one every 0.3 s, bee i flying first to entry point i
// (the children of groupMoveTo, in order) and then at its pet: the pets share the bees in
// consecutive blocks of count / pets, the last pet taking the remainder.
class BeeSpawnerController final : public engine::MonoBehaviour
{
public:
    // ---- authored (template) -------------------------------------------------------------
    engine::Ref<LevelController> lvController;
    engine::Ref<engine::GameObject> bee;
    engine::Ref<engine::GameObject> groupMoveTo;
    engine::Ref<engine::Transform> spawnPoint;
    engine::Ref<engine::SpriteMask> mask;
    engine::Ref<engine::CapsuleCollider2D> Box;

    // ---- run-time state -------------------------------------------------------------------
    std::vector<engine::Ref<engine::Transform>> randomMoveToPos;

    // A hive with fewer entry points than bees releases one bee per entry point (logged).
    void Spawn(int count, std::vector<Player*> players);
    void StopSpawn() { StopAllCoroutines(); }

protected:
    void Awake() override;

private:
    engine::Routine SpawnRoutine(int count, std::vector<engine::Ref<Player>> players);
};
