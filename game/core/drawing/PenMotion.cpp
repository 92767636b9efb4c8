/*
 * Limits how the pen follows the finger. StepTarget keeps the goal inside the play area and within
 * one step of the pen; Sweep then tests the way to a target against colliders and lets the pen
 * slide along a wall instead of passing through.
 */
#include "game/core/drawing/PenMotion.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/physics2d/Physics2D.h"

#include <algorithm>

using engine::Vector2;

Vector2 PenMotion::Clamp(Vector2 p) const
{
    // An area without positive width and height means no bounds.
    if (!(playArea.width > 0.0f && playArea.height > 0.0f))
        return p;
    return {std::clamp(p.x, playArea.x, playArea.xMax()), std::clamp(p.y, playArea.y, playArea.yMax())};
}

Vector2 PenMotion::StepTarget(Vector2 pen, Vector2 finger) const
{
    const Vector2 to = Clamp(finger);
    if (!(maxStep > 0.0f))
        return to;
    const Vector2 gap = to - pen;
    const float length = gap.magnitude();
    if (length <= maxStep)
        return to;
    // With a gap of (3, 4), length 5, and maxStep 2.5, the pen moves by (1.5, 2).
    return pen + gap * (maxStep / length);
}

namespace {

bool Under(const engine::GameObject& object, const engine::GameObject* root)
{
    return root && (&object == root || object.transform().IsChildOf(root->transform()));
}

} // namespace

Vector2 PenMotion::Sweep(Vector2 from, Vector2 target, float radius, int layerMask, const engine::GameObject* pen,
                         const engine::GameObject* ignore)
{
    const Vector2 move = target - from;
    const float length = move.magnitude();
    // Dividing by a length near zero would give no usable direction.
    if (!(length > 1e-6f))
        return target;
    const Vector2 dir = move / length;
    // Cast the pen's leading point, so a wall thinner than the pen is seen before the pen's centre reaches it.
    const Vector2 end = target + dir * radius;
    for (const engine::RaycastHit2D& hit : engine::Physics2D::LinecastAll(from, end, layerMask)) {
        // Triggers, the pen's own parts and the ignored object do not block. Skipping distance 0
        // keeps a collider the cast starts in from holding the pen.
        if (!hit.collider || hit.collider->isTrigger() || Under(hit.collider->gameObject(), pen) ||
            Under(hit.collider->gameObject(), ignore) || hit.distance <= 0.0f)
            continue;
        // The pen's centre stops one radius off the surface. From (1, 1) to (5, -1) with radius
        // 0.5, a floor hit at (3, 0) with normal (0, 1) gives contact (3, 0.5) and rest (2, -1.5).
        // Removing the part into the floor leaves (2, 0), so the pen ends at (5, 0.5).
        const Vector2 contact = hit.point + hit.normal * radius;
        const Vector2 rest = target - contact;
        const float intoWall = rest.x * hit.normal.x + rest.y * hit.normal.y;
        return contact + (intoWall < 0.0f ? rest - hit.normal * intoWall : rest);
    }
    return target;
}
