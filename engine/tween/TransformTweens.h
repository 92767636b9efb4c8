#pragma once

#include "engine/core/Transform.h"
#include "engine/tween/DOTween.h"
#include "engine/tween/Tween.h"

#include <vector>

// Transform shortcuts, as free functions taking the transform first:
//   DOScale(lit, 1.8f, 0.3f);  DOMove(bee.transform(), target, 0.5f).SetEase(Ease::Linear);
// Each tween targets the Transform: DOKill(transform) / DOTween::Kill(transform) find it, and
// destroying the object ends it quietly (OnKill fires, OnComplete does not).
// World-space functions write transform.position / rotation, Local ones the local values.
// Shortcuts for other components (anchored position, colours, fills) follow the recipe in
// DOTween.h; a DOShakeAnchorPos is DOTween::Shake2D over the anchored position.
namespace engine {

Tween DOMove(Transform& transform, Vector3 to, float duration, bool snapping = false);
Tween DOMoveX(Transform& transform, float to, float duration, bool snapping = false);
Tween DOMoveY(Transform& transform, float to, float duration, bool snapping = false);
Tween DOMoveZ(Transform& transform, float to, float duration, bool snapping = false);
Tween DOLocalMove(Transform& transform, Vector3 to, float duration, bool snapping = false);
Tween DOLocalMoveX(Transform& transform, float to, float duration, bool snapping = false);
Tween DOLocalMoveY(Transform& transform, float to, float duration, bool snapping = false);
Tween DOLocalMoveZ(Transform& transform, float to, float duration, bool snapping = false);

// Local scale; the float form scales all three axes uniformly.
Tween DOScale(Transform& transform, Vector3 to, float duration);
Tween DOScale(Transform& transform, float to, float duration);

Tween DORotate(Transform& transform, Vector3 toEuler, float duration, RotateMode mode = RotateMode::Fast);
Tween DOLocalRotate(Transform& transform, Vector3 toEuler, float duration, RotateMode mode = RotateMode::Fast);

// Through the waypoints (world / local positions), starting from the current position.
// Ease defaults to OutQuad like every tween: SetEase(Ease::Linear) for constant speed.
Tween DOPath(Transform& transform, std::vector<Vector3> waypoints, float duration, PathType type = PathType::Linear);
Tween DOLocalPath(Transform& transform, std::vector<Vector3> waypoints, float duration,
                  PathType type = PathType::Linear);

// Shakes the local position and returns it to rest (in 3D unless ignoreZAxis).
Tween DOShakePosition(Transform& transform, float duration, float strength = 1.0f, int vibrato = 10,
                      float randomness = 90.0f, bool snapping = false, bool fadeOut = true, bool ignoreZAxis = false);

// Kills the tweens that target this component (or object); see DOTween::Kill.
int DOKill(const Object& target, bool complete = false);

} // namespace engine
