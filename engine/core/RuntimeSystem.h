#pragma once

namespace engine {

// An engine subsystem driven by the frame loop (physics worlds, tweens, animation, rendering,
// audio). Systems run in ascending `order` within each phase.
class RuntimeSystem
{
public:
    virtual ~RuntimeSystem() = default;
    virtual int order() const { return 0; }

    // Before input is sampled: input sources (the window's events, a script) push events here.
    virtual void OnInputPoll() { Unused(kInputPoll); }
    // After input is sampled and main-thread work drained, before Start and fixed steps.
    virtual void OnFrameStart() { Unused(kFrameStart); }
    // Once per fixed step, after every FixedUpdate. Physics steps here and delivers its
    // contact messages before returning.
    virtual void OnFixedStep(float fixedDeltaTime) { Unused(kFixedStep); }
    // After every Update, before routines resume.
    virtual void OnUpdate() { Unused(kUpdate); }
    // Before LateUpdate (animation), and after it.
    virtual void OnBeforeLateUpdate() { Unused(kBeforeLateUpdate); }
    virtual void OnLateUpdate() { Unused(kLateUpdate); }
    virtual void OnRender() { Unused(kRender); }
    virtual void OnApplicationPause(bool paused) { Unused(kApplicationPause); }
    virtual void OnApplicationFocus(bool hasFocus) { Unused(kApplicationFocus); }

    enum Hook {
        kInputPoll,
        kFrameStart,
        kFixedStep,
        kUpdate,
        kBeforeLateUpdate,
        kLateUpdate,
        kRender,
        kApplicationPause,
        kApplicationFocus,
        kHookCount
    };
    bool Uses(Hook hook) const { return (mUnusedHooks & (1u << hook)) == 0; }

private:
    // A hook left as it is here does nothing: its first call notes that, and the frame loop
    // calls it no more (so an override never calls these).
    void Unused(Hook hook) { mUnusedHooks |= 1u << hook; }

    unsigned mUnusedHooks = 0;
};

} // namespace engine
