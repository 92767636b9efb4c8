#pragma once

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class Transform;
}

// The blast area of a bomb, a trigger volume: it remembers the door ("Door" collider) inside it
// now, forgetting one that has left, and opens that door when the bomb explodes.
class BombAffectArea final : public engine::MonoBehaviour
{
public:
    engine::Ref<engine::Transform> door; // the door inside the area now, or none

    // Opens the door inside the area, if any.
    void OnCheckAffect();

protected:
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
};
