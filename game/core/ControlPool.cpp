/*
 * Fills ObjectPool from the listPool entries and spawns from it by type. Start makes a pool for
 * each usable template; the GameObject overload of CreatePoolByType hands over to the Transform
 * one, which picks the entry, and Remove passes objects back to ObjectPool.
 */
#include "game/core/ControlPool.h"

#include "game/core/ObjectPool.h"

#include "engine/services/Log.h"

void ControlPool::Start()
{
    CreateObjectPoolInGame();
}

void ControlPool::CreateObjectPoolInGame()
{
    for (const ItemPool& item : listPool) {
        // A template that is itself a spawned instance would pool copies of a live object.
        if (item.go && !ObjectPool::IsSpawned(item.go.Get()))
            ObjectPool::CreatePool(item.go.Get(), item.number);
    }
}

engine::GameObject* ControlPool::CreatePoolByType(engine::GameObject* parent, POOL_TYPE type)
{
    engine::Transform* spawned = CreatePoolByType(parent ? &parent->transform() : nullptr, type);
    return spawned ? &spawned->gameObject() : nullptr;
}

engine::Transform* ControlPool::CreatePoolByType(engine::Transform* parent, POOL_TYPE type)
{
    if (listPool.empty()) {
        engine::Debug::LogErrorf("ControlPool on '{}': listPool is empty; nothing to spawn", gameObject().name);
        return nullptr;
    }
    // Starting from the first entry lets a type without a match still spawn something. The search
    // stops at the first match, so later entries of the same type are passed over.
    const ItemPool* chosen = &listPool.front();
    for (const ItemPool& item : listPool) {
        if (item.type == type) {
            chosen = &item;
            break;
        }
    }
    engine::GameObject* spawned = ObjectPool::Spawn(chosen->go.Get(), parent);
    if (!spawned)
        return nullptr;
    spawned->SetActive(true);
    return &spawned->transform();
}

void ControlPool::Remove(engine::GameObject* poolObject)
{
    ObjectPool::Recycle(poolObject);
}

void ControlPool::Remove(engine::Transform* poolObject)
{
    if (poolObject)
        ObjectPool::Recycle(&poolObject->gameObject());
}
