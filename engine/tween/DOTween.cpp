/*
 * Creates tweens and controls groups of them. A factory builds a core, adds it to the current
 * TweenSystem and returns a handle to the same core. The group calls look cores up in that system
 * by target key or id, so the caller needs no handle. A null target key matches nothing.
 */
#include "engine/tween/DOTween.h"

#include "engine/core/Object.h"
#include "engine/tween/PathTween.h"
#include "engine/tween/RotationTween.h"
#include "engine/tween/SequenceCore.h"
#include "engine/tween/ShakeTween.h"
#include "engine/tween/TweenControl.h"
#include "engine/tween/TweenSystem.h"
#include "engine/tween/ValueTween.h"

#include <utility>

namespace engine {

Tween DOTween::Register(std::shared_ptr<detail::TweenCore> core)
{
    // Add must come before the move, which leaves core empty.
    TweenSystem::Current().Add(core);
    return Tween(std::move(core));
}

// type_identity_t keeps the getter and setter out of template deduction: T comes from endValue
// alone, so lambdas convert to std::function without the caller naming T.
template <TweenValueType T>
Tween DOTween::To(std::type_identity_t<std::function<T()>> getter, std::type_identity_t<std::function<void(T)>> setter,
                  T endValue, float duration)
{
    return Register(std::make_shared<detail::ValueTween<T>>(std::move(getter), std::move(setter), endValue, duration));
}

template <TweenValueType T>
Tween DOTween::ToAxis(std::type_identity_t<std::function<T()>> getter,
                      std::type_identity_t<std::function<void(T)>> setter, T endValue, float duration, unsigned axes,
                      bool snapping)
{
    auto core = std::make_shared<detail::ValueTween<T>>(std::move(getter), std::move(setter), endValue, duration);
    // Set before Register, so the system does not receive the core without its mask and snapping.
    core->axes = axes;
    core->snapping = snapping;
    return Register(std::move(core));
}

// The template bodies are in this source file, so other files can link only the types instantiated
// here; a new value type needs a line for To and one for ToAxis.
template Tween DOTween::To<float>(std::function<float()>, std::function<void(float)>, float, float);
template Tween DOTween::To<Vector2>(std::function<Vector2()>, std::function<void(Vector2)>, Vector2, float);
template Tween DOTween::To<Vector3>(std::function<Vector3()>, std::function<void(Vector3)>, Vector3, float);
template Tween DOTween::To<Color>(std::function<Color()>, std::function<void(Color)>, Color, float);
template Tween DOTween::ToAxis<float>(std::function<float()>, std::function<void(float)>, float, float, unsigned, bool);
template Tween DOTween::ToAxis<Vector2>(std::function<Vector2()>, std::function<void(Vector2)>, Vector2, float,
                                        unsigned, bool);
template Tween DOTween::ToAxis<Vector3>(std::function<Vector3()>, std::function<void(Vector3)>, Vector3, float,
                                        unsigned, bool);
template Tween DOTween::ToAxis<Color>(std::function<Color()>, std::function<void(Color)>, Color, float, unsigned, bool);

// endAlpha travels as the fourth component of a Color, and AxisW is the axis mask that goes with
// it.
Tween DOTween::ToAlpha(std::function<Color()> getter, std::function<void(Color)> setter, float endAlpha, float duration)
{
    return ToAxis<Color>(std::move(getter), std::move(setter), Color(0.0f, 0.0f, 0.0f, endAlpha), duration, AxisW);
}

Tween DOTween::ToEuler(std::function<Quaternion()> getter, std::function<void(Quaternion)> setter, Vector3 endEuler,
                       float duration, RotateMode mode)
{
    return Register(
        std::make_shared<detail::RotationTween>(std::move(getter), std::move(setter), endEuler, duration, mode));
}

Tween DOTween::Path(std::function<Vector3()> getter, std::function<void(Vector3)> setter,
                    std::vector<Vector3> waypoints, float duration, PathType)
{
    return Register(
        std::make_shared<detail::PathTween>(std::move(getter), std::move(setter), std::move(waypoints), duration));
}

// PlanShake works out the shake here, when the call is made, not when the tween starts to play.
Tween DOTween::Shake(std::function<Vector3()> getter, std::function<void(Vector3)> setter, float duration,
                     float strength, int vibrato, float randomness, bool ignoreZAxis, bool fadeOut, bool snapping)
{
    auto core = std::make_shared<detail::ShakeTween>(
        std::move(getter), std::move(setter),
        detail::PlanShake(duration, strength, vibrato, randomness, ignoreZAxis, fadeOut));
    core->snapping = snapping;
    return Register(std::move(core));
}

// Runs a 3D shake through two adapters: the getter widens the Vector2 and the setter narrows the
// result again. Shake takes fadeOut before snapping and this method the other way round, so the
// last two arguments swap places.
Tween DOTween::Shake2D(std::function<Vector2()> getter, std::function<void(Vector2)> setter, float duration,
                       float strength, int vibrato, float randomness, bool snapping, bool fadeOut)
{
    return Shake([get = std::move(getter)] { return Vector3(get()); },
                 [set = std::move(setter)](Vector3 v) { set(Vector2(v)); }, duration, strength, vibrato, randomness,
                 true, fadeOut, snapping);
}

::engine::Sequence DOTween::Sequence()
{
    // Does not use Register, because that returns a plain Tween.
    auto core = std::make_shared<detail::SequenceCore>();
    TweenSystem::Current().Add(core);
    return ::engine::Sequence(std::move(core));
}

int DOTween::Kill(const void* targetKey, bool complete)
{
    if (!targetKey)
        return 0;
    return TweenSystem::Current().KillWhere([&](const auto& t) { return t.MatchesTargetOrId(targetKey); }, complete);
}

int DOTween::Kill(std::string_view id, bool complete)
{
    return TweenSystem::Current().KillWhere([&](const auto& t) { return t.MatchesId(id); }, complete);
}

int DOTween::KillAll(bool complete)
{
    return TweenSystem::Current().KillWhere([](const auto&) { return true; }, complete);
}

namespace {
// f returns whether the tween counts, so the result may be lower than the number of matches. The
// active flag is tested at each tween's turn because acting on an earlier one may have ended it.
template <typename F> int ForEachMatching(const void* targetKey, F&& f)
{
    if (!targetKey)
        return 0;
    int count = 0;
    for (auto& t : TweenSystem::Current().Matching([&](const auto& c) { return c.MatchesTargetOrId(targetKey); }))
        if (t->active && f(*t))
            ++count;
    return count;
}
} // namespace

int DOTween::Complete(const void* targetKey)
{
    return ForEachMatching(targetKey, detail::CompleteTween);
}
int DOTween::Pause(const void* targetKey)
{
    return ForEachMatching(targetKey, detail::PauseTween);
}
int DOTween::Play(const void* targetKey)
{
    return ForEachMatching(targetKey, detail::PlayTween);
}

// A finished tween still counts while autoKill is off: with isComplete true and autoKill false the
// test gives true. With autoKill on, it stops counting as soon as it is complete.
bool DOTween::IsTweening(const void* targetKey)
{
    return targetKey && TweenSystem::Current().Any([&](const auto& t) {
        return t.MatchesTargetOrId(targetKey) && (!t.isComplete || !t.autoKill);
    });
}

bool DOTween::IsTweening(std::string_view id)
{
    return TweenSystem::Current().Any([&](const auto& t) { return t.MatchesId(id) && (!t.isComplete || !t.autoKill); });
}

int DOTween::TotalActiveTweens()
{
    return TweenSystem::Current().ActiveCount();
}
int DOTween::TotalPlayingTweens()
{
    return TweenSystem::Current().PlayingCount();
}

} // namespace engine
