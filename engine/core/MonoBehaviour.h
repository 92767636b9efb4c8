#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Routine.h"

#include <memory>
#include <vector>

namespace engine {

class Collision;
class Collision2D;
class Collider;
class Collider2D;
struct RoutineState;

// Base of the game's scripts. The runtime calls, per frame (only while enabled, active in the
// hierarchy, and after Start):
//   Start        once, before the first FixedUpdate/Update/LateUpdate of this component;
//   FixedUpdate  once per fixed step (game time; none while timeScale is 0);
//   Update       once per frame; routines resume right after the Update pass;
//   LateUpdate   once per frame, after animation.
// Physics messages arrive after each fixed step, also while the component is disabled.
// OnApplicationFocus and OnApplicationPause reach every script between frames.
// Pointer messages over 3D colliders (when the run has a MouseEvents3D) arrive at frame start,
// after input is sampled: OnMouseDown on a press over the object's collider, OnMouseUp on the
// release wherever it is, OnMouseUpAsButton when the release is over the same collider.
// Timed routines belong to the script that started them: deactivating or destroying its
// object stops them; disabling the script does not.
class MonoBehaviour : public Behaviour
{
public:
    ~MonoBehaviour() override;

    // Runs the routine to its first suspension before returning. On an inactive object it
    // logs and runs nothing, returning an empty handle.
    Coroutine StartCoroutine(Routine routine);
    void StopCoroutine(const Coroutine& routine);
    void StopAllCoroutines();

    bool HasStarted() const { return mStarted; }

protected:
    // Engine-called hooks: the runtime calls them as a friend, the physics systems through Hooks.
    virtual void Start() {}
    virtual void FixedUpdate() { Unused(kFixedUpdate); }
    virtual void Update() { Unused(kUpdate); }
    virtual void LateUpdate() { Unused(kLateUpdate); }
    virtual void OnApplicationFocus(bool hasFocus) {}
    virtual void OnApplicationPause(bool paused) {}
    virtual void OnApplicationQuit() {}

    virtual void OnCollisionEnter(const Collision& collision) {}
    virtual void OnCollisionStay(const Collision& collision) {}
    virtual void OnCollisionExit(const Collision& collision) {}
    virtual void OnTriggerEnter(Collider& other) {}
    virtual void OnTriggerStay(Collider& other) {}
    virtual void OnTriggerExit(Collider& other) {}
    virtual void OnCollisionEnter2D(const Collision2D& collision) {}
    virtual void OnCollisionStay2D(const Collision2D& collision) {}
    virtual void OnCollisionExit2D(const Collision2D& collision) {}
    virtual void OnTriggerEnter2D(Collider2D& other) {}
    virtual void OnTriggerStay2D(Collider2D& other) {}
    virtual void OnTriggerExit2D(Collider2D& other) {}
    virtual void OnMouseDown() {}
    virtual void OnMouseUp() {}
    virtual void OnMouseUpAsButton() {}

private:
    friend class Hooks;
    friend class Runtime;
    // The per-frame hooks. One left as it is here does nothing: its first call notes that, and
    // the frame loop calls it no more for this script (so an override never calls these).
    enum Hook { kFixedUpdate, kUpdate, kLateUpdate, kHookCount };
    void Unused(Hook hook) { mUnusedHooks |= static_cast<unsigned char>(1u << hook); }
    bool Uses(Hook hook) const { return (mUnusedHooks & (1u << hook)) == 0; }

    friend class RoutineScheduler;
    MonoBehaviour* AsScript() final { return this; }

    std::vector<std::shared_ptr<RoutineState>> mRoutines;
    bool mStarted = false;
    bool mStartPending = false;
    size_t mBehaviourSlot = 0; // its place in the runtime's behaviour list
    unsigned char mUnusedHooks = 0;
};

} // namespace engine
