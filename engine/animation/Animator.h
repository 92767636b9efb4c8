#pragma once

#include "engine/animation/AnimatorController.h"
#include "engine/content/AssetRef.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class AnimatorUpdateMode {
    Normal,       // game time: Time::deltaTime, frozen while Time::timeScale is 0
    UnscaledTime, // real time: Time::unscaledDeltaTime (menus over a paused game)
};

// Plays an AnimatorController on its object and children. Updated once per frame in the
// animation phase (after Update and routines, before LateUpdate), so LateUpdate sees the
// animated pose and scripts that set an animated property in Update are overridden.
//
// Every property any state's clip animates is written every frame; a state whose clip does
// not animate a property writes that property's initial value (the value it had when the
// animator bound to it). Enabling the animator (or activating its object) starts the
// default state afresh and clears the triggers.
class Animator final : public Behaviour
{
public:
    ~Animator() override;

    // Authored.
    AssetRef<AnimatorController> controller;
    float speed = 1.0f; // multiplies every state's speed; 0 holds the pose
    AnimatorUpdateMode updateMode = AnimatorUpdateMode::Normal;

    // Jumps to `stateName` at `normalizedTime` (0 = its start), ending any transition. The
    // frame's animation update shows that time before moving on. Unknown names warn.
    void Play(std::string_view stateName, float normalizedTime = 0.0f);
    // Blends from what plays now into `stateName` (from its start) over `transitionSeconds`.
    void CrossFade(std::string_view stateName, float transitionSeconds);
    // Set until a transition that needs it fires (or ResetTrigger).
    void SetTrigger(std::string_view triggerName);
    void ResetTrigger(std::string_view triggerName);
    // Puts every animated property back to its initial value, binds again (picking up children
    // added since) and restarts the default state with no triggers set.
    void Rebind();

    // The state playing (the source while a transition runs); empty without a controller.
    const std::string& GetCurrentStateName() const;
    bool IsInState(std::string_view stateName) const { return GetCurrentStateName() == stateName; }
    // Time in the current state over its clip's length: 0.5 halfway, 2.25 a quarter into the
    // third loop; 0 for a state without a clip.
    float normalizedTime() const;
    bool IsInTransition() const { return mNext.state >= 0; }
    // The destination of the transition that runs, or empty.
    const std::string& GetNextStateName() const;
    bool HasState(std::string_view stateName) const;

    // Animation system use: one frame.
    void UpdateAnimation();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    struct Binding
    {
        std::string path;
        AnimatedProperty property;
        Ref<GameObject> target;
        Ref<Component> tint; // the target's Tintable, for colour tracks
        TrackValue initial{};
    };
    struct Playback
    {
        int state = -1;
        double seconds = 0.0; // time in the state, after speeds
        bool fresh = false;   // entered since the last update: shown before it advances
    };
    struct BoundTrack
    {
        int binding;
        const AnimationTrack* track;
    };

    void Bind();
    void RestoreInitialValues();
    void Restart();
    bool Ensure(const char* what);
    void Advance(float delta);
    void CheckTransitions();
    void StartTransition(int state, float seconds, bool fresh);
    void Evaluate();
    void Fill(const Playback& playback, std::vector<TrackValue>& values) const;
    TrackValue Read(const Binding& binding) const;
    void Write(const Binding& binding, const TrackValue& value) const;
    float NormalizedTimeOf(const Playback& playback) const;
    int BindingFor(const std::string& path, AnimatedProperty property);

    std::shared_ptr<const AnimatorController> mBound; // the controller the bindings are for
    std::vector<Binding> mBindings;
    std::vector<std::vector<BoundTrack>> mStateTracks; // per state
    Playback mCurrent;
    Playback mNext;
    float mTransitionSeconds = 0.0f;
    float mTransitionElapsed = 0.0f;
    std::vector<std::string> mTriggers;
    std::vector<TrackValue> mValues;     // scratch for Evaluate
    std::vector<TrackValue> mNextValues; // scratch for Evaluate
    bool mRegistered = false;
};

} // namespace engine
