#pragma once

#include "game/core/Singleton.h"

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

#include <map>
#include <vector>

// Reusable instances of templates, kept inactive under the pool's own object (a scene
// singleton, so the pool and whatever it holds go with the scene). Spawn hands out a free
// instance or makes a new one; Recycle takes it back. Instances destroyed behind the pool's
// back are skipped, never handed out.
class ObjectPool final : public Singleton<ObjectPool>
{
public:
    // Makes `initialSize` inactive instances of `prefab`, once per template (later calls for
    // the same template do nothing). The template is made inactive while it is copied, so no
    // copy wakes, and restored afterwards.
    static void CreatePool(engine::GameObject* prefab, int initialSize);
    // An instance of `prefab` under `parent` (the scene root when null) at local position zero
    // and identity rotation, activated: a free pooled one, or a new one when none is free or
    // the template has no pool. Null, with an error, for a null template.
    static engine::GameObject* Spawn(engine::GameObject* prefab, engine::Transform* parent);
    // Deactivates a spawned instance and keeps it for its template; destroys anything that
    // did not come from Spawn.
    static void Recycle(engine::GameObject* obj);
    // Whether `obj` is an instance handed out by Spawn and not recycled since.
    static bool IsSpawned(const engine::GameObject* obj);
    // Free instances of `prefab` in the pool.
    static int CountPooled(const engine::GameObject* prefab);

private:
    struct Pool
    {
        std::vector<engine::Ref<engine::GameObject>> free;
    };
    struct Spawned
    {
        engine::Ref<engine::GameObject> instance;
        int prefabId;
    };

    engine::GameObject* TakeFree(int prefabId);

    std::map<int, Pool> mPools;      // by the template's instance id
    std::map<int, Spawned> mSpawned; // by the spawned instance's id
};
