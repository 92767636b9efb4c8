#pragma once

#include "game/core/ItemPool.h"
#include "game/core/POOL_TYPE.h"
#include "game/core/Singleton.h"

#include <vector>

// The Tumbla scene's pools of dots and break pieces over ObjectPool. The pools are filled when
// the pool object starts; spawned objects stay out of them until Remove or a scene change.
class ControlPool final : public Singleton<ControlPool>
{
protected:
    void Start() override;

public:
    // An instance of the first entry of `type` (of the first entry when no entry has that
    // type) under `parent`, active. Null, with an error, when listPool is empty.
    engine::GameObject* CreatePoolByType(engine::GameObject* parent, POOL_TYPE type);
    engine::Transform* CreatePoolByType(engine::Transform* parent, POOL_TYPE type);
    // Gives the object back to its pool (destroys it when it did not come from one).
    void Remove(engine::GameObject* poolObject);
    void Remove(engine::Transform* poolObject);

    std::vector<ItemPool> listPool; // authored

private:
    void CreateObjectPoolInGame();
};
