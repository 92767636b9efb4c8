#pragma once

#include "engine/core/Object.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenTypes.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace engine::detail {

// Update moves a tween through time and fires every callback; Goto places it (Complete,
// Restart, a sequence rewinding its children) and fires neither OnStart, OnPlay nor OnStepComplete.
enum class UpdateMode { Update, Goto };

// The state behind a Tween handle, shared by the handle, the tween system and a parent
// sequence. Game code never sees it; the fields are public to the tween module only.
class TweenCore
{
public:
    TweenCore() = default;
    virtual ~TweenCore() = default;
    TweenCore(const TweenCore&) = delete;
    TweenCore& operator=(const TweenCore&) = delete;

    // Reads the start values from the target. False when the tween cannot run (target died,
    // getter threw): the tween is then killed without OnComplete.
    virtual bool Startup() = 0;
    // Writes the value for `position` (already set); true when the tween must be killed.
    virtual bool Apply(float prevPosition, int prevCompletedLoops, int newCompletedSteps, bool useInversePosition,
                       UpdateMode mode) = 0;
    virtual bool IsSequence() const { return false; }
    // Kills the children of a sequence along with it (their OnKill fires too).
    virtual void KillNested() {}

    // Consumes delay time; returns the time left over for the tween itself (0 while waiting).
    float UpdateDelay(float elapsed);
    // False once a target set with SetTarget(Object&) has been destroyed.
    bool TargetAlive() const { return !trackTarget || targetRef.Get() != nullptr; }
    // A dead target's address may be reused by a new object: dead targets match nothing.
    bool MatchesTargetOrId(const void* key) const { return key && targetKey == key && TargetAlive(); }
    bool MatchesId(std::string_view value) const { return id && *id == value; }
    void SetTarget(Object* object);
    // A short description for log lines: the id, or the target's kind.
    std::string Describe() const;
    // Calls a callback, logging (never propagating) what it throws.
    void Invoke(const std::function<void()>& callback, const char* name);
    void InvokeWaypoint(int index);
    // Fires OnKill once and drops every callback (they may hold handles back to this tween).
    void Despawn();

    // ---- settings ------------------------------------------------------------------------
    float duration = 0.0f;
    int loops = 1;
    LoopType loopType = LoopType::Restart;
    Ease ease = Ease::OutQuad;
    float overshoot = 1.70158f; // Back's overshoot, Elastic's amplitude, Flash's blinks
    float period = 0.0f;
    float delay = 0.0f;
    UpdateType updateType = UpdateType::Normal;
    bool independentUpdate = false; // real time, unaffected by Time::timeScale
    float timeScale = 1.0f;
    bool autoKill = true;
    bool relative = false; // value tweens: the end value is added to the start value

    // ---- identity ------------------------------------------------------------------------
    const void* targetKey = nullptr;
    Ref<Object> targetRef;
    bool trackTarget = false; // the target is an Object whose death ends the tween
    std::optional<std::string> id;

    // ---- callbacks -----------------------------------------------------------------------
    std::function<void()> onStart, onPlay, onUpdate, onStepComplete, onComplete, onKill, onPause;
    std::function<void(int)> onWaypointChange;

    // ---- run-time state ------------------------------------------------------------------
    bool active = false;      // in the tween system (or a sequence that is); false once killed
    bool isSequenced = false; // a child of a sequence, updated by it only
    bool isPlaying = true;
    bool creationLocked = false; // updated once: loops and sequence membership are fixed
    bool startupDone = false;
    bool playedOnce = false;
    bool isComplete = false;
    bool delayComplete = true;
    bool killed = false;
    float elapsedDelay = 0.0f;
    float position = 0.0f;
    int completedLoops = 0;
    int waypointIndex = -1; // path tweens: the last index reported to OnWaypointChange
};

// Moves `t` to `toPosition` within loop `toCompletedLoops`, applies it and fires the callbacks
// of that move in order: OnStart, OnPlay (first update only), value, OnUpdate, OnStepComplete
// per loop finished, OnComplete, OnPause. Returns true when the tween must be killed.
bool DoGoto(TweenCore& t, float toPosition, int toCompletedLoops, UpdateMode mode);
// Places a tween at `to` seconds from its start, loops included (a sequence driving a child).
bool GotoElapsed(TweenCore& t, float to, UpdateMode mode);
// Eased fraction of the tween at `elapsed`, 1 for a zero-length tween.
float EasedFraction(const TweenCore& t, float elapsed);

} // namespace engine::detail
