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
    virtual void OnInputPoll() {}
    // After input is sampled and main-thread work drained, before Start and fixed steps.
    virtual void OnFrameStart() {}
    // Once per fixed step, after every FixedUpdate. Physics steps here and delivers its
    // contact messages before returning.
    virtual void OnFixedStep(float fixedDeltaTime) {}
    // After every Update, before routines resume.
    virtual void OnUpdate() {}
    // Before LateUpdate (animation), and after it.
    virtual void OnBeforeLateUpdate() {}
    virtual void OnLateUpdate() {}
    virtual void OnRender() {}
    virtual void OnApplicationPause(bool paused) {}
    virtual void OnApplicationFocus(bool hasFocus) {}
};

} // namespace engine
