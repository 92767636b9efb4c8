/*
 * Builds ready-made tweens for a Transform by pairing a getter and a setter with the matching
 * DOTween factory. The move shortcuts funnel into two helpers, one for world and one for local
 * position, which take an axis mask; the others call their factory directly. Each new tween is
 * tied to the Transform through SetTarget, which is also how DOKill finds it. Nothing moves here:
 * the values are read and written later, when the tween runs.
 */
#include "engine/tween/TransformTweens.h"

#include <utility>

namespace engine {

namespace {

Tween MovePosition(Transform& transform, Vector3 to, float duration, unsigned axes, bool snapping)
{
    // The lambdas outlive this call and hold a plain pointer, which does not keep the Transform
    // alive. SetTarget below is what ends the tween when the object is destroyed, so do not drop
    // it.
    Transform* t = &transform;
    return DOTween::ToAxis<Vector3>([t] { return t->position(); }, [t](Vector3 v) { t->SetPosition(v); }, to, duration,
                                    axes, snapping)
        .SetTarget(transform);
}

Tween MoveLocal(Transform& transform, Vector3 to, float duration, unsigned axes, bool snapping)
{
    // Works in the parent's space, so a moving parent still carries the transform along during the
    // tween.
    Transform* t = &transform;
    return DOTween::ToAxis<Vector3>([t] { return t->localPosition(); }, [t](Vector3 v) { t->SetLocalPosition(v); }, to,
                                    duration, axes, snapping)
        .SetTarget(transform);
}

} // namespace

Tween DOMove(Transform& transform, Vector3 to, float duration, bool snapping)
{
    return MovePosition(transform, to, duration, AxisAll, snapping);
}
Tween DOMoveX(Transform& transform, float to, float duration, bool snapping)
{
    // The zeros only fill the axes that the mask leaves out; they are not target coordinates. The
    // value and the mask must name the same axis.
    return MovePosition(transform, {to, 0.0f, 0.0f}, duration, AxisX, snapping);
}
Tween DOMoveY(Transform& transform, float to, float duration, bool snapping)
{
    return MovePosition(transform, {0.0f, to, 0.0f}, duration, AxisY, snapping);
}
Tween DOMoveZ(Transform& transform, float to, float duration, bool snapping)
{
    return MovePosition(transform, {0.0f, 0.0f, to}, duration, AxisZ, snapping);
}
Tween DOLocalMove(Transform& transform, Vector3 to, float duration, bool snapping)
{
    return MoveLocal(transform, to, duration, AxisAll, snapping);
}
Tween DOLocalMoveX(Transform& transform, float to, float duration, bool snapping)
{
    return MoveLocal(transform, {to, 0.0f, 0.0f}, duration, AxisX, snapping);
}
Tween DOLocalMoveY(Transform& transform, float to, float duration, bool snapping)
{
    return MoveLocal(transform, {0.0f, to, 0.0f}, duration, AxisY, snapping);
}
Tween DOLocalMoveZ(Transform& transform, float to, float duration, bool snapping)
{
    return MoveLocal(transform, {0.0f, 0.0f, to}, duration, AxisZ, snapping);
}

Tween DOScale(Transform& transform, Vector3 to, float duration)
{
    Transform* t = &transform;
    return DOTween::To<Vector3>([t] { return t->localScale(); }, [t](Vector3 v) { t->SetLocalScale(v); }, to, duration)
        .SetTarget(transform);
}

Tween DOScale(Transform& transform, float to, float duration)
{
    // Three braced values cannot form a float, so this picks the Vector3 overload and does not
    // call itself.
    return DOScale(transform, {to, to, to}, duration);
}

Tween DORotate(Transform& transform, Vector3 toEuler, float duration, RotateMode mode)
{
    Transform* t = &transform;
    // The target stays in Euler angles while the getter and setter exchange quaternions, so mode
    // can still decide how the angles are travelled.
    return DOTween::ToEuler([t] { return t->rotation(); }, [t](Quaternion q) { t->SetRotation(q); }, toEuler, duration,
                            mode)
        .SetTarget(transform);
}

Tween DOLocalRotate(Transform& transform, Vector3 toEuler, float duration, RotateMode mode)
{
    Transform* t = &transform;
    return DOTween::ToEuler([t] { return t->localRotation(); }, [t](Quaternion q) { t->SetLocalRotation(q); }, toEuler,
                            duration, mode)
        .SetTarget(transform);
}

Tween DOPath(Transform& transform, std::vector<Vector3> waypoints, float duration, PathType type)
{
    Transform* t = &transform;
    // The waypoints arrive by value and are moved on, so a caller that passes a temporary avoids a
    // copy.
    return DOTween::Path([t] { return t->position(); }, [t](Vector3 v) { t->SetPosition(v); }, std::move(waypoints),
                         duration, type)
        .SetTarget(transform);
}

Tween DOLocalPath(Transform& transform, std::vector<Vector3> waypoints, float duration, PathType type)
{
    Transform* t = &transform;
    return DOTween::Path([t] { return t->localPosition(); }, [t](Vector3 v) { t->SetLocalPosition(v); },
                         std::move(waypoints), duration, type)
        .SetTarget(transform);
}

Tween DOShakePosition(Transform& transform, float duration, float strength, int vibrato, float randomness,
                      bool snapping, bool fadeOut, bool ignoreZAxis)
{
    Transform* t = &transform;
    // Shake takes ignoreZAxis, fadeOut, snapping, the reverse of this function's own order. All
    // three are bool, so a mix-up would compile without complaint.
    return DOTween::Shake([t] { return t->localPosition(); }, [t](Vector3 v) { t->SetLocalPosition(v); }, duration,
                          strength, vibrato, randomness, ignoreZAxis, fadeOut, snapping)
        .SetTarget(transform);
}

int DOKill(const Object& target, bool complete)
{
    // Tweens already added to a sequence are not found by target; kill the sequence instead.
    return DOTween::Kill(target, complete);
}

} // namespace engine
