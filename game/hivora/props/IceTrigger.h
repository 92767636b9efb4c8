#pragma once

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

#include <vector>

namespace engine {
class Animator;
class GameObject;
class Rigidbody2D;
} // namespace engine

namespace Hivora {

// A block of ice that shatters at the first touch of anything but the drawing pointer: it plays
// its break animation, and half a second later its shards fly apart, fall through everything
// and disappear once they are off the play.
class IceTrigger final : public engine::MonoBehaviour
{
public:
    engine::Ref<engine::GameObject> fx;
    engine::Ref<engine::Animator> anim;
    std::vector<engine::Ref<engine::Rigidbody2D>> ice; // the shards

    bool mIsTrigger = false;

    static constexpr float BREAK_DELAY = 0.5f;
    static constexpr float SHARD_LIFETIME = 1.5f;

protected:
    void Awake() override;
    void OnCollisionEnter2D(const engine::Collision2D& collision) override;
    void OnTriggerEnter2D(engine::Collider2D& other) override;

private:
    void Touch(const engine::GameObject* other);
    engine::Routine IE_Break();
};

} // namespace Hivora
