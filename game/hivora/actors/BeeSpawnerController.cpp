/*
 * Releases a hive's bees one after another, giving each an entry point and a pet. Awake collects
 * the children of groupMoveTo; Spawn relies on that list, trims the request to what the hive can
 * serve and starts SpawnRoutine, which on each turn creates a bee, registers it with the game
 * manager and hands it its route. StopSpawn cancels a release in progress.
 */
#include "game/hivora/actors/BeeSpawnerController.h"

#include "game/hivora/actors/BeeMovement.h"
#include "game/hivora/actors/LevelController.h"
#include "game/hivora/actors/Player.h"
#include "game/hivora/flow/GameManager.h"

#include "engine/content/Instantiate.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics2d/CapsuleCollider2D.h"
#include "engine/render/SpriteMask.h"
#include "engine/services/Log.h"
#include "engine/services/Trace.h"

#include <algorithm>

using namespace engine;

void BeeSpawnerController::Awake()
{
    if (!lvController)
        lvController = GetComponentInParent<LevelController>();
    randomMoveToPos.clear();
    if (groupMoveTo)
        for (Transform* child : groupMoveTo->transform().children())
            randomMoveToPos.emplace_back(child);
}

void BeeSpawnerController::Spawn(int count, std::vector<Player*> players)
{
    // Nulls go first so that a list without real pets is caught below; SpawnRoutine divides by the
    // number of pets.
    players.erase(std::remove(players.begin(), players.end(), nullptr), players.end());
    if (players.empty() || count <= 0 || !bee)
        return;
    // The cap also keeps the index i in SpawnRoutine inside randomMoveToPos.
    if (static_cast<size_t>(count) > randomMoveToPos.size()) {
        Debug::LogErrorf("BeeSpawnerController '{}': {} bees but {} entry points; releasing {}", gameObject().name,
                         count, randomMoveToPos.size(), randomMoveToPos.size());
        count = static_cast<int>(randomMoveToPos.size());
    }
    // The routine runs on long after this call returns, so it holds Refs and looks each pet up
    // again on its turn.
    std::vector<Ref<Player>> pets(players.begin(), players.end());
    StartCoroutine(SpawnRoutine(count, std::move(pets)));
}

Routine BeeSpawnerController::SpawnRoutine(int count, std::vector<Ref<Player>> players)
{
    if (Box)
        Box->SetEnabled(false);
    Trace::Emit("bee_spawn", {{"hive", gameObject().name}, {"count", count}});
    const int pets = static_cast<int>(players.size());
    const int share = count / pets;
    int petIndex = 0;
    for (int i = 0; i < count; ++i) {
        // Moves on to the next pet when a block is used up: 8 bees and 3 pets give a share of 2,
        // so bees 0-1 go to pet 0, 2-3 to pet 1 and 4-7 to pet 2, where the second test stops the
        // index.
        if (i >= share * (petIndex + 1) && petIndex + 1 < pets)
            ++petIndex;
        Player* pet = players[static_cast<size_t>(petIndex)].Get();
        Transform* entry = randomMoveToPos[static_cast<size_t>(i)].Get();
        // A turn whose pet or entry point is gone releases no bee but still waits, so later bees
        // keep their times.
        if (pet && entry && bee) {
            GameObject* made = Instantiate(bee.Get(), &transform());
            if (made) {
                if (Hivora::GameManager* game = Hivora::GameManager::Instance.Get())
                    game->AddBee(made, made->GetComponent<BeeMovement>());
                made->transform().SetPosition(spawnPoint ? spawnPoint->position() : transform().position());
                made->transform().SetLocalScale(Vector3::one());
                if (BeeMovement* move = made->GetComponent<BeeMovement>())
                    move->Init(entry, lvController.Get(), &pet->transform());
            }
        }
        co_await WaitForSeconds{0.3f};
    }
    if (mask)
        mask->SetEnabled(false);
    co_await WaitForSeconds{0.5f};
}
