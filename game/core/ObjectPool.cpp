/*
 * Lends out copies of templates and takes them back for reuse. An instance moves between two maps:
 * a template's free list while idle, and mSpawned while in use. Spawn takes from the first and
 * records in the second, and Recycle reverses that using the template id kept in the record. Free
 * entries are weakly trusted: TakeFree checks that each one still exists before it is handed out.
 */
#include "game/core/ObjectPool.h"

#include "engine/content/Instantiate.h"
#include "engine/core/ObjectApi.h"
#include "engine/services/Log.h"

void ObjectPool::CreatePool(engine::GameObject* prefab, int initialSize)
{
    ObjectPool* pool = Instance();
    if (!pool)
        return;
    if (!prefab) {
        engine::Debug::LogWarning("ObjectPool: CreatePool without a template; nothing pooled");
        return;
    }
    if (pool->mPools.contains(prefab->GetInstanceID()))
        return;
    // The entry is made before any copy, so even an initialSize of 0 marks the template as pooled
    // and later calls return early.
    Pool& entry = pool->mPools[prefab->GetInstanceID()];
    const bool wasActive = prefab->activeSelf();
    prefab->SetActive(false);
    for (int i = 0; i < initialSize; ++i)
        if (engine::GameObject* copy = engine::Instantiate(prefab, &pool->transform()))
            entry.free.emplace_back(copy);
    prefab->SetActive(wasActive);
}

engine::GameObject* ObjectPool::TakeFree(int prefabId)
{
    const auto found = mPools.find(prefabId);
    if (found == mPools.end())
        return nullptr;
    auto& free = found->second.free;
    while (!free.empty()) {
        engine::GameObject* candidate = free.back().Get();
        // Popped before it is tested, so entries whose object is gone or about to go are dropped
        // for good as the search passes them.
        free.pop_back();
        if (candidate && !candidate->IsDestroyPending())
            return candidate;
    }
    return nullptr;
}

engine::GameObject* ObjectPool::Spawn(engine::GameObject* prefab, engine::Transform* parent)
{
    ObjectPool* pool = Instance();
    if (!pool)
        return nullptr;
    if (!prefab) {
        engine::Debug::LogError("ObjectPool: Spawn without a template; nothing spawned");
        return nullptr;
    }
    engine::GameObject* obj = pool->TakeFree(prefab->GetInstanceID());
    if (obj)
        obj->transform().SetParent(parent, false);
    else
        obj = engine::Instantiate(prefab, parent);
    if (!obj)
        return nullptr;
    obj->transform().SetLocalPosition(engine::Vector3::zero());
    obj->transform().SetLocalRotation(engine::Quaternion::identity());
    // The instance is stored beside its id so that Recycle and IsSpawned can check that the id
    // still belongs to this very object.
    pool->mSpawned[obj->GetInstanceID()] = Spawned{obj, prefab->GetInstanceID()};
    // Activation comes last, so a reused instance is already placed, and known to IsSpawned, when
    // it becomes active.
    obj->SetActive(true);
    return obj;
}

void ObjectPool::Recycle(engine::GameObject* obj)
{
    if (!obj)
        return;
    ObjectPool* pool = Exists() ? Instance() : nullptr;
    if (!pool) {
        engine::Destroy(obj);
        return;
    }
    const auto found = pool->mSpawned.find(obj->GetInstanceID());
    // A second Recycle of the same object also lands here, because the first one erased its
    // record. The object is then destroyed, and TakeFree skips the entry left in the free list.
    if (found == pool->mSpawned.end() || found->second.instance.Get() != obj) {
        engine::Destroy(obj);
        return;
    }
    const int prefabId = found->second.prefabId;
    pool->mSpawned.erase(found);
    obj->SetActive(false);
    obj->transform().SetParent(&pool->transform(), false);
    // Indexing creates the free list when the template never had one, so instances of templates
    // without CreatePool are reused too.
    pool->mPools[prefabId].free.emplace_back(obj);
}

bool ObjectPool::IsSpawned(const engine::GameObject* obj)
{
    if (!obj || !Exists())
        return false;
    const ObjectPool* pool = Instance();
    const auto found = pool->mSpawned.find(obj->GetInstanceID());
    return found != pool->mSpawned.end() && found->second.instance.Get() == obj;
}

int ObjectPool::CountPooled(const engine::GameObject* prefab)
{
    if (!prefab || !Exists())
        return 0;
    const auto found = Instance()->mPools.find(prefab->GetInstanceID());
    if (found == Instance()->mPools.end())
        return 0;
    int count = 0;
    // References whose object no longer exists stay in the list until TakeFree meets them, so they
    // are not counted.
    for (const auto& ref : found->second.free)
        count += ref ? 1 : 0;
    return count;
}
