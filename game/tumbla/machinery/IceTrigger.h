#pragma once

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

#include <vector>

namespace engine {
class Animator;
class Rigidbody;
} // namespace engine

class AutoHide;

namespace Tumbla {

// Ice that breaks on contact with anything but other ice ("Ice") and enemies ("Enemy"): its
// animator's trigger "break" is set, and 0.5 s later the shards (kinematic until then) fall and
// scatter, the ice's first child (the shards' holder) is let go, the ice itself is switched off,
// and `autoHide` hides the shards 5 s on. A missing animator, holder or autoHide is skipped.
class IceTrigger final : public engine::MonoBehaviour
{
public:
    // Authored in the level template.
    engine::Ref<engine::Animator> anim;
    std::vector<engine::Ref<engine::Rigidbody>> ice; // the shards
    engine::Ref<AutoHide> autoHide;

    static constexpr float BREAK_DELAY = 0.5f;

    bool IsBroken() const { return mIsTrigger; }

protected:
    void Awake() override;
    void OnCollisionEnter(const engine::Collision& collision) override;

private:
    engine::Routine Break();

    bool mIsTrigger = false;
};

} // namespace Tumbla
