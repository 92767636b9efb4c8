/*
 * Plays a controller's states by writing sampled clip values to object properties. Bind resolves
 * the tracks of all states to one shared list of bindings, and mStateTracks holds indexes into it
 * per state. UpdateAnimation works in a fixed order: rebind if the controller changed, advance the
 * clocks, look for a transition unless a blend runs, then evaluate the pose. mCurrent is the
 * playing state and mNext the destination of a blend, with -1 for none. State indexes and track
 * pointers belong to mBound, so a changed controller needs both Bind and Restart.
 */
#include "engine/animation/Animator.h"

#include "engine/animation/AnimationSystem.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/core/Tintable.h"
#include "engine/services/Log.h"

#include <algorithm>

namespace engine {

namespace {
// The name getters return a reference to this when there is no state, so it has to outlive the
// call.
const std::string kNoState;

Tintable* TintOf(Component* component)
{
    // A cross-cast: it gives null for a null component as well as for one that is not a Tintable,
    // so callers test the result.
    return dynamic_cast<Tintable*>(component);
}
} // namespace

Animator::~Animator()
{
    if (mRegistered && Runtime::HasCurrent())
        if (auto* system = Runtime::Current().GetSystem<AnimationSystem>())
            system->Remove(*this);
}

void Animator::OnEnable()
{
    AnimationSystem::Current().Add(*this);
    mRegistered = true;
    // Bindings from an earlier enable are reused while the controller is the same, so the initial
    // values captured then stay in force.
    if (controller && controller != mBound) {
        RestoreInitialValues();
        Bind();
    }
    Restart();
}

void Animator::OnDisable()
{
    if (auto* system = Runtime::Current().GetSystem<AnimationSystem>())
        system->Remove(*this);
    // Bindings stay in place and nothing is restored, so the objects keep the last pose while the
    // animator is disabled.
    mRegistered = false;
}

void Animator::Play(std::string_view stateName, float normalizedTime)
{
    // Ensure may bind a changed controller, so the state lookup has to come after it.
    if (!Ensure("Play"))
        return;
    const int state = mBound->FindState(stateName);
    if (state < 0) {
        Debug::LogWarningf("Animator on '{}': Play of unknown state '{}'", name(), stateName);
        return;
    }
    const auto& clip = mBound->states[static_cast<size_t>(state)].clip;
    const double length = clip ? clip->duration : 0.0;
    // Normalized time is scaled by the clip length: 0.5 in a 2-second clip starts at 1.0 seconds.
    // Negative times count as 0, and a state without a clip starts at 0.
    mCurrent = {state, std::max(0.0f, normalizedTime) * length, true};
    mNext = {};
}

void Animator::CrossFade(std::string_view stateName, float transitionSeconds)
{
    if (!Ensure("CrossFade"))
        return;
    const int state = mBound->FindState(stateName);
    if (state < 0) {
        Debug::LogWarningf("Animator on '{}': CrossFade to unknown state '{}'", name(), stateName);
        return;
    }
    StartTransition(state, transitionSeconds, true);
}

void Animator::SetTrigger(std::string_view triggerName)
{
    // The list works as a set: setting a trigger twice leaves one entry, which a single transition
    // consumes.
    if (std::find(mTriggers.begin(), mTriggers.end(), triggerName) == mTriggers.end())
        mTriggers.emplace_back(triggerName);
}

void Animator::ResetTrigger(std::string_view triggerName)
{
    std::erase(mTriggers, triggerName);
}

void Animator::Rebind()
{
    // Must run before the bindings are cleared, because they hold both the targets and the values
    // to put back.
    RestoreInitialValues();
    mBindings.clear();
    mStateTracks.clear();
    mBound = nullptr;
    if (controller)
        Bind();
    Restart();
}

const std::string& Animator::GetCurrentStateName() const
{
    return mBound && mCurrent.state >= 0 ? mBound->states[static_cast<size_t>(mCurrent.state)].name : kNoState;
}

const std::string& Animator::GetNextStateName() const
{
    return mBound && mNext.state >= 0 ? mBound->states[static_cast<size_t>(mNext.state)].name : kNoState;
}

float Animator::normalizedTime() const
{
    return NormalizedTimeOf(mCurrent);
}

bool Animator::HasState(std::string_view stateName) const
{
    return controller && controller->FindState(stateName) >= 0;
}

void Animator::UpdateAnimation()
{
    if (!controller)
        return;
    if (controller != mBound) {
        // Bind records whatever it finds as the new initial values, so the old ones go back first.
        // Otherwise the previous controller's last pose would become the baseline.
        RestoreInitialValues();
        Bind();
        Restart();
    }
    const float delta = (updateMode == AnimatorUpdateMode::UnscaledTime ? Time::unscaledDeltaTime : Time::deltaTime);
    Advance(delta * speed);
    // A trigger set during a blend stays in mTriggers until the blend is over. A blend that ended
    // in Advance just now already allows a new transition in this frame.
    if (!IsInTransition())
        CheckTransitions();
    Evaluate();
}

// Play and CrossFade can be called before an update has noticed a new controller, so the same
// rebinding is done here on demand.
bool Animator::Ensure(const char* what)
{
    if (!controller) {
        Debug::LogWarningf("Animator on '{}': {} without a controller", name(), what);
        return false;
    }
    if (controller != mBound) {
        RestoreInitialValues();
        Bind();
        Restart();
    }
    return true;
}

// Returns the existing index when the path and property are already bound, so states that animate
// the same property share one binding and one initial value.
int Animator::BindingFor(const std::string& path, AnimatedProperty property)
{
    for (size_t i = 0; i < mBindings.size(); ++i)
        if (mBindings[i].property == property && mBindings[i].path == path)
            return static_cast<int>(i);
    Binding binding{path, property, nullptr, nullptr, {}};
    Transform* target = path.empty() ? &transform() : transform().Find(path);
    // A missing child still gets a binding, which keeps the track indexes valid. Read gives a
    // default value for it and Write skips it.
    if (!target) {
        Debug::LogWarningf("Animator on '{}': no child '{}' to animate", name(), path);
    } else {
        binding.target = &target->gameObject();
        if (property == AnimatedProperty::Color) {
            for (const auto& component : target->gameObject().components())
                if (TintOf(component.get())) {
                    binding.tint = component.get();
                    break;
                }
            if (!binding.tint)
                Debug::LogWarningf("Animator on '{}': '{}' has nothing coloured to animate", name(),
                                   path.empty() ? name() : path);
        }
    }
    // Read needs the target and tint, so this comes after both are resolved.
    binding.initial = Read(binding);
    mBindings.push_back(std::move(binding));
    return static_cast<int>(mBindings.size() - 1);
}

void Animator::Bind()
{
    mBindings.clear();
    mStateTracks.clear();
    // Keeps the controller and its clips alive while bound, since the tracks stored below are raw
    // pointers into those clips.
    mBound = controller;
    for (const AnimatorState& state : mBound->states) {
        std::vector<BoundTrack> tracks;
        if (state.clip)
            for (const AnimationTrack& track : state.clip->tracks)
                tracks.push_back({BindingFor(track.path, track.property), &track});
        // Added even when the state has no clip, because mStateTracks is indexed by state number.
        mStateTracks.push_back(std::move(tracks));
    }
}

void Animator::RestoreInitialValues()
{
    for (const Binding& binding : mBindings)
        Write(binding, binding.initial);
}

void Animator::Restart()
{
    mCurrent = {mBound ? mBound->DefaultStateIndex() : -1, 0.0, true};
    mNext = {};
    mTriggers.clear();
}

// Each state's clock runs at its own speed, while the blend clock runs on plain delta. With a
// delta of 0.02 and a state speed of 1.5, the state gains 0.03 seconds and the blend 0.02.
void Animator::Advance(float delta)
{
    auto speedOf = [this](int state) { return mBound->states[static_cast<size_t>(state)].speed; };
    if (mCurrent.state >= 0) {
        if (mCurrent.fresh)
            mCurrent.fresh = false;
        else
            mCurrent.seconds += static_cast<double>(delta) * speedOf(mCurrent.state);
    }
    if (mNext.state < 0)
        return;
    // A fresh destination holds back the blend clock too, so the blend starts at weight 0.
    if (mNext.fresh) {
        mNext.fresh = false;
        return;
    }
    mNext.seconds += static_cast<double>(delta) * speedOf(mNext.state);
    mTransitionElapsed += delta;
    if (mTransitionElapsed >= mTransitionSeconds) {
        // The destination keeps the time it gathered during the blend, so its clip carries on
        // without a jump.
        mCurrent = mNext;
        mNext = {};
    }
}

void Animator::CheckTransitions()
{
    const std::string& current = GetCurrentStateName();
    // Transitions from any state are looked at first, then those from the current one.
    for (int anyPass = 1; anyPass >= 0; --anyPass) {
        for (const AnimatorTransition& t : mBound->transitions) {
            const bool fromAny = t.from.empty();
            // Each pass takes only its own kind. A transition from any state is skipped when its
            // destination is already playing, so it cannot keep restarting that state, while a
            // named state may have a transition to itself.
            if (fromAny != (anyPass == 1) || (fromAny && t.to == current) || (!fromAny && t.from != current))
                continue;
            auto trigger = std::find(mTriggers.begin(), mTriggers.end(), t.trigger);
            if (!t.trigger.empty() && trigger == mTriggers.end())
                continue;
            // Normalized time keeps counting over loops, so an exitTime of 1.5 on a 2-second clip
            // is reached at 3 seconds. A state without a clip stays at 0 and passes only an
            // exitTime of 0.
            if (t.exitTime >= 0.0f && NormalizedTimeOf(mCurrent) < t.exitTime)
                continue;
            // Consumed only after the other conditions have passed, so a trigger that still waits
            // for its exit time remains set.
            if (!t.trigger.empty())
                mTriggers.erase(trigger);
            // This frame's pose is evaluated right after, so the new state counts as shown.
            StartTransition(mBound->FindState(t.to), t.duration, false);
            return;
        }
    }
}

void Animator::StartTransition(int state, float seconds, bool fresh)
{
    // The negated comparison also sends NaN down this path. Past it, mTransitionSeconds is above
    // 0, which the division in Evaluate needs.
    if (!(seconds > 0.0f)) {
        mCurrent = {state, 0.0, fresh};
        mNext = {};
        return;
    }
    mNext = {state, 0.0, fresh};
    mTransitionSeconds = seconds;
    mTransitionElapsed = 0.0f;
}

void Animator::Evaluate()
{
    if (mCurrent.state < 0 || mBindings.empty())
        return;
    mValues.resize(mBindings.size());
    for (size_t i = 0; i < mBindings.size(); ++i)
        mValues[i] = mBindings[i].initial;
    // Fill overwrites only what the state animates, so the initial values set above remain for the
    // rest.
    Fill(mCurrent, mValues);
    if (mNext.state >= 0) {
        mNextValues.resize(mBindings.size());
        for (size_t i = 0; i < mBindings.size(); ++i)
            mNextValues[i] = mBindings[i].initial;
        Fill(mNext, mNextValues);
        // At 0.05 seconds into a 0.2-second blend the weight is 0.25, so a value going from 2 to 6
        // is written as 3.
        const float w = std::clamp(mTransitionElapsed / mTransitionSeconds, 0.0f, 1.0f);
        for (size_t i = 0; i < mBindings.size(); ++i) {
            // An on/off flag cannot be mixed, so it takes the destination's value from the halfway
            // point on.
            if (mBindings[i].property == AnimatedProperty::Active) {
                if (w >= 0.5f)
                    mValues[i] = mNextValues[i];
                continue;
            }
            for (size_t c = 0; c < mValues[i].size(); ++c)
                mValues[i][c] += (mNextValues[i][c] - mValues[i][c]) * w;
        }
    }
    for (size_t i = 0; i < mBindings.size(); ++i)
        Write(mBindings[i], mValues[i]);
}

void Animator::Fill(const Playback& playback, std::vector<TrackValue>& values) const
{
    const auto& clip = mBound->states[static_cast<size_t>(playback.state)].clip;
    if (!clip)
        return;
    const float t = clip->ClipTime(playback.seconds);
    // If two tracks of a clip share a binding, the later one wins.
    for (const BoundTrack& bound : mStateTracks[static_cast<size_t>(playback.state)])
        values[static_cast<size_t>(bound.binding)] = bound.track->Sample(t);
}

float Animator::NormalizedTimeOf(const Playback& playback) const
{
    if (!mBound || playback.state < 0)
        return 0.0f;
    const auto& clip = mBound->states[static_cast<size_t>(playback.state)].clip;
    // Also avoids dividing by a zero duration below.
    if (!clip || clip->duration <= 0.0f)
        return 0.0f;
    return static_cast<float>(playback.seconds / clip->duration);
}

// Position, rotation and scale use the first three slots, colour uses all four, and Active uses
// slot 0 as 1 or 0. Write relies on the same layout.
TrackValue Animator::Read(const Binding& binding) const
{
    GameObject* target = binding.target.Get();
    if (!target)
        return {};
    switch (binding.property) {
    case AnimatedProperty::Position: {
        const Vector3 p = target->transform().localPosition();
        return {p.x, p.y, p.z, 0.0f};
    }
    case AnimatedProperty::Rotation: {
        const Vector3 e = target->transform().localEulerAngles();
        return {e.x, e.y, e.z, 0.0f};
    }
    case AnimatedProperty::Scale: {
        const Vector3 s = target->transform().localScale();
        return {s.x, s.y, s.z, 0.0f};
    }
    case AnimatedProperty::Color: {
        const Tintable* tint = TintOf(binding.tint.Get());
        const Color c = tint ? tint->GetTint() : Color::white();
        return {c.r, c.g, c.b, c.a};
    }
    case AnimatedProperty::Active:
        return {target->activeSelf() ? 1.0f : 0.0f, 0.0f, 0.0f, 0.0f};
    }
    return {};
}

void Animator::Write(const Binding& binding, const TrackValue& v) const
{
    GameObject* target = binding.target.Get();
    if (!target)
        return;
    switch (binding.property) {
    case AnimatedProperty::Position:
        target->transform().SetLocalPosition({v[0], v[1], v[2]});
        break;
    case AnimatedProperty::Rotation:
        target->transform().SetLocalEulerAngles({v[0], v[1], v[2]});
        break;
    case AnimatedProperty::Scale:
        target->transform().SetLocalScale({v[0], v[1], v[2]});
        break;
    case AnimatedProperty::Color:
        if (Tintable* tint = TintOf(binding.tint.Get()))
            tint->SetTint({v[0], v[1], v[2], v[3]});
        break;
    case AnimatedProperty::Active:
        // SetActive is called only when the flag changes, although this runs for each evaluated
        // frame.
        if (target->activeSelf() != (v[0] >= 0.5f))
            target->SetActive(v[0] >= 0.5f);
        break;
    }
}

} // namespace engine
