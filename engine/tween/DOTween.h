#pragma once

#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"

#include <concepts>
#include <functional>
#include <string_view>
#include <type_traits>
#include <vector>

namespace engine {

class Object;

template <typename T>
concept TweenValueType =
    std::same_as<T, float> || std::same_as<T, Vector2> || std::same_as<T, Vector3> || std::same_as<T, Color>;

// The tween library's entry points. Every tween starts playing at once (it advances from the
// next update of its UpdateType) with ease OutQuad, 1 loop, auto-kill, scaled game time.
//
// Adding a shortcut for another component (how the UI module adds anchored position, colour,
// alpha, fill amount): build it on To/ToAxis/ToAlpha/Shake with a getter and a setter that
// capture the component, and SetTarget(component) so its destruction ends the tween and
// DOTween::Kill(component) finds it:
//   Tween DOFade(Image& image, float alpha, float d) {
//       Image* img = &image;
//       return DOTween::ToAlpha([img] { return img->color; }, [img](Color c) { img->color = c; }, alpha, d)
//           .SetTarget(image);
//   }
// The getter and setter are only called while the target lives.
class DOTween
{
public:
    // Tweens any value through a getter and a setter; the start value is read at the first
    // update that moves the tween.
    template <TweenValueType T>
    static Tween To(std::type_identity_t<std::function<T()>> getter,
                    std::type_identity_t<std::function<void(T)>> setter, T endValue, float duration);
    // Tweens only the components in `axes` of a vector, or the alpha (AxisW) of a colour; the
    // others keep whatever the target has when each update writes.
    template <TweenValueType T>
    static Tween ToAxis(std::type_identity_t<std::function<T()>> getter,
                        std::type_identity_t<std::function<void(T)>> setter, T endValue, float duration, unsigned axes,
                        bool snapping = false);
    static Tween ToAlpha(std::function<Color()> getter, std::function<void(Color)> setter, float endAlpha,
                         float duration);
    // Rotations through Euler angles (see RotateMode).
    static Tween ToEuler(std::function<Quaternion()> getter, std::function<void(Quaternion)> setter, Vector3 endEuler,
                         float duration, RotateMode mode = RotateMode::Fast);
    // Straight-line path through waypoints at constant speed by distance.
    static Tween Path(std::function<Vector3()> getter, std::function<void(Vector3)> setter,
                      std::vector<Vector3> waypoints, float duration, PathType type = PathType::Linear);
    // Shakes around the value read at startup and returns to it (see PlanShake in ShakeTween.h).
    static Tween Shake(std::function<Vector3()> getter, std::function<void(Vector3)> setter, float duration,
                       float strength = 3.0f, int vibrato = 10, float randomness = 90.0f, bool ignoreZAxis = true,
                       bool fadeOut = true, bool snapping = false);
    static Tween Shake2D(std::function<Vector2()> getter, std::function<void(Vector2)> setter, float duration,
                         float strength = 3.0f, int vibrato = 10, float randomness = 90.0f, bool snapping = false,
                         bool fadeOut = true);

    static ::engine::Sequence Sequence();

    // Kills every top-level tween whose target (or id) is the argument; values stay where they
    // are and OnKill fires. complete = true first jumps each to its end and fires OnComplete
    // once (infinite loops are just killed). Tweens inside a sequence are not found.
    static int Kill(const Object* target, bool complete = false) { return Kill(Key(target), complete); }
    static int Kill(const Object& target, bool complete = false) { return Kill(&target, complete); }
    static int Kill(const void* targetKey, bool complete = false);
    static int Kill(std::string_view id, bool complete = false);
    static int Kill(const char* id, bool complete = false) { return Kill(std::string_view(id), complete); }
    static int KillAll(bool complete = false);
    // Completes without killing what is not auto-killed.
    static int Complete(const void* targetKey);
    static int Complete(const Object* target) { return Complete(Key(target)); }
    static int Pause(const void* targetKey);
    static int Pause(const Object* target) { return Pause(Key(target)); }
    static int Play(const void* targetKey);
    static int Play(const Object* target) { return Play(Key(target)); }

    // Whether a top-level tween of the target (or id) is alive and not finished.
    static bool IsTweening(const void* targetKey);
    static bool IsTweening(const Object* target) { return IsTweening(Key(target)); }
    static bool IsTweening(std::string_view id);
    static int TotalActiveTweens();
    static int TotalPlayingTweens();

    // The identity a target is stored under (what SetTarget(Object&) records).
    static const void* Key(const Object* target) { return target; }

private:
    static Tween Register(std::shared_ptr<detail::TweenCore> core);
};

} // namespace engine
